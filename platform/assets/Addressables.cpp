/*
 * Answers requests for templates and sprites by address, using one registry kept in the current
 * engine. A request returns its operation at once and queues a closure, which the world's input
 * phase runs once the frame count has moved on. The closure holds a copy of the operation sharing
 * the caller's state, so finishing the copy completes both. Lookups happen when the closure runs,
 * so an address registered after the request but before that is still found.
 */
#include "platform/assets/Addressables.h"

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace engine {
namespace {

// The frame is the count at the time of the request; runPending compares it with the current
// count.
struct Pending {
    long long frame;
    std::function<void()> run;
};

struct Registry {
    std::map<std::string, Prefab> templates;
    std::map<std::string, std::filesystem::path> spriteFiles;
    // Holds successful loads only, so an address that failed is looked up on disk again at the
    // next request.
    std::map<std::string, std::shared_ptr<Sprite>> spriteCache;
    std::set<std::string> warned;
    std::vector<Pending> pending;
    std::vector<Ref<GameObject>> instances;
    bool hooked = false;
};

Registry& reg() {
    return Engine::current().get<Registry>();
}

void warnOnce(const std::string& text) {
    if (reg().warned.insert(text).second) log::warning(text);
}

// Runs the requests made before this frame (so every request finishes on a later frame).
void runPending() {
    Registry& r = reg();
    long long frame = Time::frameCount();
    // Due requests are moved out before any of them runs. A completion callback may make a new
    // request, which appends to r.pending and would upset a loop over that list.
    std::vector<Pending> due;
    std::erase_if(r.pending, [&](Pending& p) {
        // A request made in frame 10 stays queued while the count is 10 and runs in frame 11.
        if (p.frame == frame) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (Pending& p : due)
        p.run();
}

void enqueue(std::function<void()> run) {
    Registry& r = reg();
    long long frame = Time::frameCount();
    if (!r.hooked) {
        r.hooked = true;
        World::current().hook(FramePhase::Input).subscribe(runPending);
        // Requests and instances belong to the world they were made in.
        World::current().resetting().subscribe([] { reg().pending.clear(), reg().instances.clear(); });
    }
    r.pending.push_back({frame, std::move(run)});
}

std::shared_ptr<Sprite> loadSpriteNow(const std::string& address) {
    Registry& r = reg();
    if (auto it = r.spriteCache.find(address); it != r.spriteCache.end()) return it->second;
    std::filesystem::path file;
    // A registered file wins over reading the address as a path. An unregistered address
    // containing ".." leaves the file empty and so gives null.
    if (auto it = r.spriteFiles.find(address); it != r.spriteFiles.end())
        file = it->second;
    else if (address.find("..") == std::string::npos)
        file = address;
    if (file.empty()) return nullptr;
    if (file.is_relative()) file = Resources::contentRoot() / file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    auto sprite = Sprite::tryLoad(file);
    if (sprite) r.spriteCache[address] = sprite;
    return sprite;
}

} // namespace

void Addressables::registerTemplate(const std::string& address, Prefab prefab) {
    reg().templates[address] = std::move(prefab);
}

void Addressables::registerSprite(const std::string& address, std::filesystem::path file) {
    reg().spriteFiles[address] = std::move(file);
    // Drops the sprite of the earlier registration, so the next load reads the new file.
    reg().spriteCache.erase(address);
}

bool Addressables::hasTemplate(const std::string& address) {
    return reg().templates.count(address) > 0;
}

AsyncOperation<GameObject*> Addressables::instantiateAsync(const std::string& address, Transform* parent) {
    AsyncOperation<GameObject*> op;
    Ref<Transform> parentRef(parent);
    // An empty Ref alone can't tell "no parent wanted" from "parent destroyed while waiting";
    // without this flag the second case would make an instance with no parent.
    bool hadParent = parent != nullptr;
    enqueue([op, address, parentRef, hadParent] {
        auto it = reg().templates.find(address);
        if (it == reg().templates.end() || !it->second) {
            warnOnce("No addressable template at \"" + address + "\"");
            return op.finish(AsyncStatus::Failed, nullptr);
        }
        if (hadParent && (!parentRef || parentRef->gameObject().isBeingDestroyed())) // the parent went away
            return op.finish(AsyncStatus::Failed, nullptr);
        GameObject* go = it->second.instantiate(parentRef.get());
        if (!go) return op.finish(AsyncStatus::Failed, nullptr);
        // Recorded before finishing, so that a completion callback can already release the
        // instance.
        reg().instances.emplace_back(go);
        op.finish(AsyncStatus::Succeeded, go);
    });
    return op;
}

AsyncOperation<std::shared_ptr<Sprite>> Addressables::loadSpriteAsync(const std::string& address) {
    AsyncOperation<std::shared_ptr<Sprite>> op;
    enqueue([op, address] {
        auto sprite = loadSpriteNow(address);
        if (!sprite) {
            warnOnce("No addressable sprite at \"" + address + "\"");
            return op.finish(AsyncStatus::Failed, nullptr);
        }
        op.finish(AsyncStatus::Succeeded, sprite);
    });
    return op;
}

void Addressables::loadSpriteInto(Image& image, const std::string& address) {
    // The image may be destroyed before the sprite arrives; the Ref then tests false and the
    // result is dropped.
    Ref<Image> target(image);
    loadSpriteAsync(address).onCompleted([target](const AsyncOperation<std::shared_ptr<Sprite>>& op) {
        if (op.succeeded() && target) target->sprite = op.result();
    });
}

bool Addressables::isInstance(const GameObject* object) {
    if (!object) return false;
    for (const auto& r : reg().instances)
        if (r.get() == object) return true;
    return false;
}

bool Addressables::releaseInstance(GameObject* instance) {
    auto& list = reg().instances;
    std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == instance; });
    if (!instance || it == list.end()) return false;
    // Taken off the list before it is destroyed, so a second release of the same object returns
    // false.
    list.erase(it);
    destroy(instance);
    return true;
}

void Addressables::reset() {
    Registry& r = reg();
    // The subscriptions live in the world and outlast the registry's contents. Forgetting the flag
    // would make the next request subscribe runPending a second time.
    bool hooked = r.hooked;
    r = Registry{};
    r.hooked = hooked;
}

} // namespace engine
