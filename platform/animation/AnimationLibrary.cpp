/*
 * Turns JSON text into clips, controllers, legacy clips and ragdoll profiles, and keeps them in
 * maps under the name written in each document. Every load method runs its parser through
 * parseWith, where a refusal thrown at any depth becomes one message. An object enters its map
 * only after its whole document has parsed, so a refused document leaves earlier entries as they
 * were. Controllers look up their clips in the same library while parsing, so clips must be loaded
 * first. Lookups hand out shared pointers, which keep an object alive after it is replaced or the
 * library is cleared.
 */
#include "platform/animation/AnimationLibrary.h"

#include "platform/assets/ContentReader.h"
#include "platform/assets/Resources.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {
using Json = nlohmann::json;

// Refuses the document being parsed: the field and the reason (load* names the file).
[[noreturn]] void refuse(std::string field, std::string reason) {
    // Throwing leaves all nested parsers at once, so a half-filled object is simply dropped and
    // the parsers need no error returns. Because this never returns, functions such as
    // parameterType can end in a call to it without a return value.
    throw ContentError{{}, std::move(field), std::move(reason)};
}

// Builds the dotted path shown in messages. An empty base means the document's top level and gives
// the bare key, so paths read "name" at the top and "states[2].clip" further down.
std::string join(const std::string& base, const std::string& key) {
    return base.empty() ? key : base + "." + key;
}
std::string at(const std::string& base, std::size_t i) {
    return base + "[" + std::to_string(i) + "]";
}

// Returns a reference into obj, so the document must outlive the result. Without the object check,
// find on a list or a number would give end, and the message would say "missing" instead of naming
// the wrong type.
const Json& require(const Json& obj, const char* key, const std::string& path) {
    if (!obj.is_object()) refuse(path, "expected an object");
    auto it = obj.find(key);
    if (it == obj.end()) refuse(join(path, key), "missing");
    return *it;
}

float number(const Json& v, const std::string& field) {
    if (!v.is_number()) refuse(field, "malformed number");
    double d = v.get<double>();
    // The limit is tested on the double, before it is narrowed to float: 1e9 passes and 2e9 is
    // refused. A NaN would slip past the size test, since comparisons with it are false, so
    // isfinite has to catch it.
    if (!std::isfinite(d) || std::fabs(d) > 1e9) refuse(field, "malformed number");
    return static_cast<float>(d);
}

// The fallback is used only when the key is absent. A key that is present with null or a text as
// its value is still refused by number.
float optionalNumber(const Json& obj, const char* key, const std::string& path, float fallback) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : number(*it, join(path, key));
}

std::string text(const Json& v, const std::string& field) {
    // The type test comes first because get on a value of another type would throw the JSON
    // library's own exception, which does not carry the field's path.
    if (!v.is_string() || v.get<std::string>().empty()) refuse(field, "expected a non-empty text");
    return v.get<std::string>();
}

bool flag(const Json& obj, const char* key, const std::string& path, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) refuse(join(path, key), "expected true or false");
    return it->get<bool>();
}

// Hands back the reference it was given, so the check can wrap an expression or stand alone as a
// statement.
const Json& array(const Json& v, const std::string& field) {
    if (!v.is_array()) refuse(field, "expected a list");
    return v;
}

// A key row [time, a, b, c]; times must rise and stay within the clip.
std::pair<float, Vec3> keyRow(const Json& row, const std::string& field, float length, float previous) {
    if (!row.is_array() || row.size() != 4) refuse(field, "expected [time, x, y, z]");
    float t = number(row[0], field + "[0]");
    Vec3 v(number(row[1], field + "[1]"), number(row[2], field + "[2]"), number(row[3], field + "[3]"));
    // The small slack accepts a last key that rounding has pushed just past the end: with a length
    // of 1, a time of 1.00005 passes and 1.001 is refused.
    if (t < 0.f || t > length + 1e-4f) refuse(field + "[0]", "time outside the clip's length");
    // Equal times pass, so two rows may share a moment. Callers start each track with a previous
    // time of 0 and then pass on the time of the row before.
    if (t < previous) refuse(field + "[0]", "times must not go backwards");
    return {t, v};
}

// The length is read and checked before the tracks, because keyRow tests every key time against
// it. Both tracks are optional: a document without hips or bones still gives a clip, with those
// lists empty.
AnimationClip parseClip(const Json& doc) {
    AnimationClip clip;
    clip.name = text(require(doc, "name", ""), "name");
    clip.length = number(require(doc, "length", ""), "length");
    if (clip.length <= 0.f) refuse("length", "must be above 0");
    clip.loop = flag(doc, "loop", "", false);
    if (auto it = doc.find("hips"); it != doc.end()) {
        float prev = 0.f;
        const Json& rows = array(*it, "hips");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            auto [t, v] = keyRow(rows[i], at("hips", i), clip.length, prev);
            clip.hips.push_back({t, v});
            prev = t;
        }
    }
    if (auto it = doc.find("bones"); it != doc.end()) {
        if (!it->is_object()) refuse("bones", "expected an object of bone tracks");
        for (const auto& [boneName, rows] : it->items()) {
            std::string field = "bones." + boneName;
            auto bone = skeleton::boneFromName(boneName);
            if (!bone) refuse(field, "no such bone in the skeleton");
            auto& keys = clip.bones[static_cast<std::size_t>(*bone)];
            // Starts again for each bone, since times have to rise only within one track.
            float prev = 0.f;
            array(rows, field);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                auto [t, e] = keyRow(rows[i], at(field, i), clip.length, prev);
                // The row holds three Euler angles, while a RotationKey stores a quaternion, so
                // the conversion is done once here at load time.
                keys.push_back({t, math::euler(e)});
                prev = t;
            }
        }
    }
    return clip;
}

// The match is exact, including case: "float" is accepted and "Float" is refused.
AnimatorParameterType parameterType(const std::string& s, const std::string& field) {
    if (s == "float") return AnimatorParameterType::Float;
    if (s == "int") return AnimatorParameterType::Int;
    if (s == "bool") return AnimatorParameterType::Bool;
    if (s == "trigger") return AnimatorParameterType::Trigger;
    refuse(field, "unknown parameter type \"" + s + "\"");
}

AnimatorConditionMode conditionMode(const std::string& s, const std::string& field) {
    if (s == "if") return AnimatorConditionMode::If;
    if (s == "ifNot") return AnimatorConditionMode::IfNot;
    if (s == "greater") return AnimatorConditionMode::Greater;
    if (s == "less") return AnimatorConditionMode::Less;
    if (s == "equals") return AnimatorConditionMode::Equals;
    if (s == "notEqual") return AnimatorConditionMode::NotEqual;
    refuse(field, "unknown condition mode \"" + s + "\"");
}

// Resolves a parameter's name to its index in c.parameters, so the parameters must be parsed
// before anything that refers to them. The indices stay right because that list is only appended
// to.
int parameterIndex(const AnimatorController& c, const Json& v, const std::string& field) {
    std::string name = text(v, field);
    int i = c.findParameter(name);
    if (i < 0) refuse(field, "unknown parameter \"" + name + "\"");
    return i;
}

// Needs c to hold all parameters and all state names already, since both are resolved to indices
// here. That is why parseController calls it only after its pass over the names.
AnimatorTransition parseTransition(const AnimatorController& c, const Json& j, const std::string& path) {
    AnimatorTransition tr;
    std::string to = text(require(j, "to", path), join(path, "to"));
    tr.to = c.findState(to);
    if (tr.to < 0) refuse(join(path, "to"), "transition to unknown state \"" + to + "\"");
    if (j.contains("exitTime")) tr.exitTime = number(j["exitTime"], join(path, "exitTime"));
    tr.duration = optionalNumber(j, "duration", path, 0.1f);
    if (tr.duration < 0.f) refuse(join(path, "duration"), "must not be negative");
    tr.offset = optionalNumber(j, "offset", path, 0.f);
    tr.canTransitionToSelf = flag(j, "canTransitionToSelf", path, false);
    if (auto it = j.find("conditions"); it != j.end()) {
        std::string cpath = join(path, "conditions");
        array(*it, cpath);
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& cj = (*it)[i];
            std::string p = at(cpath, i);
            AnimatorCondition cond;
            cond.parameter = parameterIndex(c, require(cj, "parameter", p), join(p, "parameter"));
            cond.mode = conditionMode(text(require(cj, "mode", p), join(p, "mode")), join(p, "mode"));
            cond.threshold = optionalNumber(cj, "threshold", p, 0.f);
            auto type = c.parameters[static_cast<std::size_t>(cond.parameter)].type;
            bool boolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            bool boolMode =
                cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
            // Bool and trigger parameters take only "if" and "ifNot", float and int only the other
            // four modes. A float with "greater" gives false on both sides and passes; a bool with
            // "equals" gives true and false and is refused.
            if (boolish != boolMode) refuse(join(p, "mode"), "mode does not suit the parameter's type");
            tr.conditions.push_back(cond);
        }
    }
    // A transition with neither would have nothing to wait for, so it is refused here rather than
    // left for the animator to interpret.
    if (!tr.exitTime && tr.conditions.empty()) refuse(path, "a transition needs conditions or an exit time");
    return tr;
}

// Works in a fixed order: parameters, state names, state details, anyState, default state. Each
// step turns names into indices or clip pointers using what came before it, so moving a step
// forward would make valid names look unknown.
AnimatorController parseController(const Json& doc, const AnimationLibrary& lib) {
    AnimatorController c;
    c.name = text(require(doc, "name", ""), "name");
    const Json& params = array(require(doc, "parameters", ""), "parameters");
    for (std::size_t i = 0; i < params.size(); ++i) {
        std::string p = at("parameters", i);
        AnimatorParameter param;
        param.name = text(require(params[i], "name", p), join(p, "name"));
        // Tested before the push, so the search sees only earlier parameters and cannot find this
        // one itself.
        if (c.findParameter(param.name) >= 0) refuse(join(p, "name"), "duplicate parameter");
        param.type = parameterType(text(require(params[i], "type", p), join(p, "type")), join(p, "type"));
        param.defaultValue = optionalNumber(params[i], "default", p, 0.f);
        c.parameters.push_back(param);
    }
    const Json& states = array(require(doc, "states", ""), "states");
    if (states.empty()) refuse("states", "a controller needs at least one state");
    // Names first, so transitions may point forwards.
    for (std::size_t i = 0; i < states.size(); ++i) {
        std::string p = at("states", i);
        AnimatorState s;
        s.name = text(require(states[i], "name", p), join(p, "name"));
        if (c.findState(s.name) >= 0) refuse(join(p, "name"), "duplicate state");
        c.states.push_back(std::move(s));
    }
    // Clips are bound at load time. A clip loaded later under the same name replaces the library's
    // entry but does not reach a controller that was parsed before it.
    auto clipNamed = [&](const Json& v, const std::string& field) {
        std::string name = text(v, field);
        auto clip = lib.clip(name);
        if (!clip) refuse(field, "no clip named \"" + name + "\"");
        return clip;
    };
    for (std::size_t i = 0; i < states.size(); ++i) {
        const Json& sj = states[i];
        std::string p = at("states", i);
        // The reference stays valid through the loop because c.states no longer grows in this
        // second pass.
        AnimatorState& s = c.states[i];
        if (auto it = sj.find("tag"); it != sj.end()) {
            if (!it->is_string()) refuse(join(p, "tag"), "expected a text");
            s.tag = it->get<std::string>();
        }
        s.speed = optionalNumber(sj, "speed", p, 1.f);
        // When a state has both keys, clip wins and the blendTree is not read at all.
        if (auto it = sj.find("clip"); it != sj.end()) {
            s.clip = clipNamed(*it, join(p, "clip"));
        } else if (auto bt = sj.find("blendTree"); bt != sj.end()) {
            std::string bp = join(p, "blendTree");
            // Here x and y are the names of two parameters, stored as indices. In each motion
            // below, x and y are numbers: that clip's fixed place in the blend plane.
            s.blendX = parameterIndex(c, require(*bt, "x", bp), join(bp, "x"));
            s.blendY = parameterIndex(c, require(*bt, "y", bp), join(bp, "y"));
            const Json& motions = array(require(*bt, "motions", bp), join(bp, "motions"));
            if (motions.empty()) refuse(join(bp, "motions"), "a blend tree needs motions");
            for (std::size_t m = 0; m < motions.size(); ++m) {
                std::string mp = at(join(bp, "motions"), m);
                BlendMotion bm;
                bm.clip = clipNamed(require(motions[m], "clip", mp), join(mp, "clip"));
                bm.position = Vec2(number(require(motions[m], "x", mp), join(mp, "x")),
                                   number(require(motions[m], "y", mp), join(mp, "y")));
                s.blend.push_back(bm);
            }
        } else {
            refuse(p, "a state needs a clip or a blendTree");
        }
        if (auto it = sj.find("mirror"); it != sj.end()) {
            s.mirrorParameter = parameterIndex(c, *it, join(p, "mirror"));
            if (c.parameters[static_cast<std::size_t>(s.mirrorParameter)].type != AnimatorParameterType::Bool)
                refuse(join(p, "mirror"), "the mirror parameter must be a bool");
        }
        if (auto it = sj.find("transitions"); it != sj.end()) {
            std::string tp = join(p, "transitions");
            array(*it, tp);
            for (std::size_t t = 0; t < it->size(); ++t)
                s.transitions.push_back(parseTransition(c, (*it)[t], at(tp, t)));
        }
    }
    // These transitions have the same form as a state's own but are kept on the controller itself.
    // The key may be left out.
    if (auto it = doc.find("anyState"); it != doc.end()) {
        array(*it, "anyState");
        for (std::size_t t = 0; t < it->size(); ++t)
            c.anyState.push_back(parseTransition(c, (*it)[t], at("anyState", t)));
    }
    std::string def = text(require(doc, "defaultState", ""), "defaultState");
    c.defaultState = c.findState(def);
    if (c.defaultState < 0) refuse("defaultState", "unknown state \"" + def + "\"");
    return c;
}

// Unlike the tracks in parseClip, the curves key is required here. Its list may be empty, but a
// curve that is present needs at least one key.
LegacyClip parseLegacyClip(const Json& doc) {
    LegacyClip clip;
    clip.name = text(require(doc, "name", ""), "name");
    clip.length = number(require(doc, "length", ""), "length");
    if (clip.length <= 0.f) refuse("length", "must be above 0");
    clip.loop = flag(doc, "loop", "", false);
    const Json& curves = array(require(doc, "curves", ""), "curves");
    for (std::size_t i = 0; i < curves.size(); ++i) {
        std::string p = at("curves", i);
        LegacyClip::Curve curve;
        // The path may be missing or empty, so it is not read through text, which refuses empty
        // strings. If the entry is not an object, find gives end and the require below refuses it.
        if (auto it = curves[i].find("path"); it != curves[i].end()) {
            if (!it->is_string()) refuse(join(p, "path"), "expected a text");
            curve.path = it->get<std::string>();
        }
        std::string prop = text(require(curves[i], "property", p), join(p, "property"));
        if (prop == "localPosition")
            curve.property = LegacyClip::Property::LocalPosition;
        else if (prop == "localEulerAngles")
            curve.property = LegacyClip::Property::LocalEulerAngles;
        else if (prop == "localScale")
            curve.property = LegacyClip::Property::LocalScale;
        else
            refuse(join(p, "property"), "unknown property \"" + prop + "\"");
        const Json& rows = array(require(curves[i], "keys", p), join(p, "keys"));
        if (rows.empty()) refuse(join(p, "keys"), "a curve needs keys");
        float prev = 0.f;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            auto [t, v] = keyRow(rows[k], at(join(p, "keys"), k), clip.length, prev);
            // The three numbers are kept as written for every property, so Euler angles stay
            // angles here and are not turned into quaternions as in parseClip.
            curve.keys.push_back({t, v});
            prev = t;
        }
        clip.curves.push_back(std::move(curve));
    }
    return clip;
}

// The states are an object keyed by name, and nlohmann::json keeps object keys sorted, so
// profile.states ends up in name order and not in the order of the file.
RagdollProfile parseRagdollProfile(const Json& doc) {
    RagdollProfile profile;
    profile.name = text(require(doc, "name", ""), "name");
    const Json& states = require(doc, "states", "");
    if (!states.is_object() || states.empty()) refuse("states", "expected an object of named states");
    for (const auto& item : states.items()) {
        // Named, not a structured binding: the lambdas below refer to it.
        const std::string& name = item.key();
        const auto& sj = item.value();
        std::string p = "states." + name;
        if (!sj.is_object()) refuse(p, "expected an object");
        RagdollStateSettings s;
        s.name = name;
        // The callers pass the default of the freshly made settings as the fallback, so a missing
        // key leaves that default in place. Both ends, 0 and 1, are allowed.
        auto fraction = [&](const char* key, float fallback) {
            float v = optionalNumber(sj, key, p, fallback);
            if (v < 0.f || v > 1.f) refuse(join(p, key), "must lie within 0..1");
            return v;
        };
        s.positionPin = fraction("positionPin", s.positionPin);
        s.rotationPin = fraction("rotationPin", s.rotationPin);
        s.muscle = fraction("muscle", s.muscle);
        s.blendTime = optionalNumber(sj, "blendTime", p, s.blendTime);
        if (s.blendTime < 0.f) refuse(join(p, "blendTime"), "must not be negative");
        // Read as a number and compared with its floor, because the cast below would silently cut
        // 3.5 to 3. So 3 and 3.0 pass and 3.5 is refused; a missing key gives -1, which is also a
        // valid value to write.
        float layer = optionalNumber(sj, "layer", p, -1.f);
        if (layer != std::floor(layer) || layer < -1.f || layer > 31.f)
            refuse(join(p, "layer"), "expected a layer 0..31 or -1");
        s.layer = static_cast<int>(layer);
        profile.states.push_back(s);
    }
    // Can be checked only after the loop, since find searches the states gathered there.
    profile.initialState = text(require(doc, "initialState", ""), "initialState");
    if (!profile.find(profile.initialState))
        refuse("initialState", "unknown state \"" + profile.initialState + "\"");
    return profile;
}

// Parses the document and hands it to `build`; every failure becomes the one content message.
template <class Build>
std::string parseWith(std::string_view jsonText, const std::string& file, Build build) {
    // An empty result means success, which is what the load methods test. Both the parsing and the
    // build step run inside the try, so errors from either end up in the same form; exceptions of
    // other types pass through to the caller.
    try {
        build(ContentReader(file).parseText(jsonText));
    } catch (ContentError& e) {
        // Caught by non-const reference so that the file, left empty by refuse, can be filled in
        // before the message is built.
        e.file = file;
        return e.message();
    } catch (const Json::exception& e) {
        return ContentError{file, "(file)", e.what()}.message();
    }
    return {};
}

// Lists one folder without entering its subfolders; a missing folder gives an empty list, not an
// error. The sort matters because directory iteration has no fixed order: it settles which bad
// file is reported first and which of two documents with the same name is loaded last and kept.
std::vector<std::filesystem::path> jsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return out;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") out.push_back(e.path()); // what is no file is refused when read
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

AnimationLibrary& AnimationLibrary::instance() {
    return Engine::current().get<AnimationLibrary>();
}

// Always returns false, so a loader can record, log and report a failure in one expression, as in
// err.empty() || fail(err).
bool AnimationLibrary::fail(const std::string& msg) {
    lastError_ = msg;
    log::error(msg);
    return false;
}

bool AnimationLibrary::loadClip(std::string_view json, const std::string& file) {
    std::string err = parseWith(json, file, [&](const Json& doc) {
        auto clip = std::make_shared<AnimationClip>(parseClip(doc));
        // A clip already stored under this name is replaced. Reading clip->name beside std::move
        // is fine because the move is only a cast; the pointer is emptied by the assignment
        // itself.
        clips_[clip->name] = std::move(clip);
    });
    return err.empty() || fail(err);
}

// Passes the library to the parser, which looks up each clip name in clips_. A clip that is not
// there yet makes the whole controller fail.
bool AnimationLibrary::loadController(std::string_view json, const std::string& file) {
    std::string err = parseWith(json, file, [&](const Json& doc) {
        auto c = std::make_shared<AnimatorController>(parseController(doc, *this));
        controllers_[c->name] = std::move(c);
    });
    return err.empty() || fail(err);
}

// Legacy clips have a map of their own, so one may share its name with a skeletal clip without
// replacing it.
bool AnimationLibrary::loadLegacyClip(std::string_view json, const std::string& file) {
    std::string err = parseWith(json, file, [&](const Json& doc) {
        auto c = std::make_shared<LegacyClip>(parseLegacyClip(doc));
        legacy_[c->name] = std::move(c);
    });
    return err.empty() || fail(err);
}

bool AnimationLibrary::loadRagdollProfile(std::string_view json, const std::string& file) {
    std::string err = parseWith(json, file, [&](const Json& doc) {
        auto p = std::make_shared<RagdollProfile>(parseRagdollProfile(doc));
        ragdolls_[p->name] = std::move(p);
    });
    return err.empty() || fail(err);
}

// Stops at the first bad file. What was loaded before it stays in the maps, and lastError_ is
// cleared only after every file has passed. A folder without any JSON files counts as success.
bool AnimationLibrary::loadFolder(const std::filesystem::path& folder) {
    using Loader = bool (AnimationLibrary::*)(std::string_view, const std::string&);
    // The order of the rows is the load order: clips must stand before controllers, because
    // parseController refuses clip names it cannot find.
    const std::pair<const char*, Loader> kinds[] = {
        {"clips", &AnimationLibrary::loadClip},
        {"controllers", &AnimationLibrary::loadController},
        {"legacy", &AnimationLibrary::loadLegacyClip},
        {"ragdoll", &AnimationLibrary::loadRagdollProfile},
    };
    for (const auto& [sub, load] : kinds) {
        for (const auto& path : jsonFiles(folder / sub)) {
            std::string body, why;
            // Named as under the content folder: "animation/clips/T_Idle.json".
            std::string name = path.lexically_relative(folder.parent_path()).generic_string();
            // A file that cannot be read has no field to name, so "(file)" takes its place and the
            // failure goes through the same path as a bad document.
            if (!readBoundedFile(path, kMaxDataFileBytes, body, why))
                return fail(ContentError{name, "(file)", why}.message());
            if (!(this->*load)(body, name)) return false;
        }
    }
    lastError_.clear();
    return true;
}

bool AnimationLibrary::ensureLoaded() {
    if (!contentLoaded_) {
        // Set before the load, so a failed load is not tried again: later calls return the stored
        // false without reading or logging anything, until clear resets both flags.
        contentLoaded_ = true;
        contentOk_ = loadFolder(Resources::contentRoot() / "animation");
    }
    return contentOk_;
}

// The maps compare with std::less<>, so a string_view can be looked up without building a
// std::string. An unknown name gives a null pointer and no log entry, here and in the three
// lookups below.
std::shared_ptr<const AnimationClip> AnimationLibrary::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}
std::shared_ptr<const AnimatorController> AnimationLibrary::controller(std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}
std::shared_ptr<const LegacyClip> AnimationLibrary::legacyClip(std::string_view name) const {
    auto it = legacy_.find(name);
    return it == legacy_.end() ? nullptr : it->second;
}
std::shared_ptr<const RagdollProfile> AnimationLibrary::ragdollProfile(std::string_view name) const {
    auto it = ragdolls_.find(name);
    return it == ragdolls_.end() ? nullptr : it->second;
}

// Resetting both flags makes the next ensureLoaded read the content folder again.
void AnimationLibrary::clear() {
    clips_.clear();
    controllers_.clear();
    legacy_.clear();
    ragdolls_.clear();
    lastError_.clear();
    contentLoaded_ = contentOk_ = false;
}

} // namespace engine
