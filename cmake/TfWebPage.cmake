# The browser page: build/web/index.html with the game (index.js, index.wasm) and its packed data
# (index.data: content, the generated sounds, the two DejaVu fonts cut to the UI's characters),
# the app's manifest, icons and service worker, and a gzip'd copy of each
# (tools/web/finish_web_build.py): files a static host serves as they are. The page's shell and
# start-up scripts live in platform/app/web.
set(web_dir "${TF_SOURCE_DIR}/platform/app/web")
set(font_dir "/usr/share/fonts/truetype/dejavu")
# The fonts carry only the characters the UI bakes into its atlas (platform/ui/UiRenderer.cpp:
# ImGui's Latin and Cyrillic ranges), so the page draws the same glyphs from a tenth of the bytes.
set(subset_dir "${CMAKE_BINARY_DIR}/fonts")
set(subset_fonts)
foreach(font DejaVuSans DejaVuSans-Bold)
  add_custom_command(OUTPUT "${subset_dir}/${font}.ttf"
                     COMMAND "${CMAKE_COMMAND}" -E make_directory "${subset_dir}"
                     COMMAND /usr/bin/python3 -m fontTools.subset "${font_dir}/${font}.ttf"
                             "--unicodes=U+0020-00FF,U+0400-052F,U+2DE0-2DFF,U+A640-A69F"
                             "--output-file=${subset_dir}/${font}.ttf"
                     DEPENDS "${font_dir}/${font}.ttf"
                     COMMENT "Keeping the UI's characters of ${font}"
                     VERBATIM)
  list(APPEND subset_fonts "${subset_dir}/${font}.ttf")
endforeach()
add_custom_target(tf_web_fonts DEPENDS ${subset_fonts})
set_target_properties(tumblefist PROPERTIES OUTPUT_NAME index SUFFIX ".html")
# The bench page (index.html?bench=fight) times the heaviest fight in WebAssembly. Like every
# benchmark it sits above the game: the page calls its entry, tf_bench_fight, instead of the
# game's main (platform/app/web/pre.js), so nothing of the game includes it.
add_library(tf_bench_page OBJECT "${TF_SOURCE_DIR}/bench/fight/BrowserFightBench.cpp")
target_include_directories(tf_bench_page PRIVATE "${TF_SOURCE_DIR}")
target_link_libraries(tf_bench_page PRIVATE game_scenes)
target_link_libraries(tumblefist PRIVATE tf_bench_page)
# The packed data is made at the link, so a changed content file or sound links again.
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS "${TF_SOURCE_DIR}/content/*")
set_property(TARGET tumblefist APPEND PROPERTY LINK_DEPENDS "${web_dir}/shell.html" "${web_dir}/pre.js"
             "${web_dir}/sw.js" "${web_dir}/manifest.webmanifest" "${web_dir}/loader.js" ${content_files} ${TF_SOUND_FILES} ${subset_fonts})
add_dependencies(tumblefist tf_sounds tf_web_fonts)
target_link_options(tumblefist PRIVATE
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--pre-js ${web_dir}/pre.js"
  # The content keeps its path: the game reads /content, /generated and the font folder.
  # (SHELL: keeps CMake from merging the repeated option.)
  "SHELL:--preload-file ${TF_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${TF_GENERATED_DIR}@/generated"
  "SHELL:--preload-file ${subset_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${subset_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf"
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=1048576
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=_main,_tf_bench_fight,_tf_set_safe_area,_tf_input_state,_tf_ui_texts,_tf_ui_dump"
  "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  -sENVIRONMENT=web
  # (Debian's emscripten cannot run its HTML minifier.)
  -sMINIFY_HTML=0)
# The app around the page: manifest, icons, service worker (named by the build's content hash) and
# the precompressed copies, remade after every link.
# The other build (build/web-compat, -DTF_WEB_COMPAT=ON) is taken in from beside this one.
if(NOT TF_WEB_COMPAT)
  add_custom_command(TARGET tumblefist POST_BUILD
                     COMMAND /usr/bin/python3 "${TF_SOURCE_DIR}/tools/web/finish_web_build.py" "${web_dir}"
                             "${CMAKE_BINARY_DIR}" "${CMAKE_BINARY_DIR}-compat"
                     VERBATIM)
endif()
