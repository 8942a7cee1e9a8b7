/*
 * Keeps ready-made copies of prototypes and lends them out by tag. A copy moves from the
 * AvailableObjects queue to the ObjectsInUse slot numbered by its PoolID, and SetBack reverses
 * that. The static functions of TheObjectPool reach the live instance through Live and pick a
 * GOPool by tag, so Init or RuntimeAdd must have set up a pool before Get can serve it. Exhausted
 * pools reuse, grow or return null according to their ResizePolicy.
 */
#include "framework/core/TheObjectPool.h"

#include "framework/core/Utils.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"

namespace Vornkit {

namespace {
std::string describe(const engine::GameObject* go) {
    return go ? go->name() : std::string("null");
}

// Objects without an IPoolObject component are simply not notified.
void callBeginPlay(engine::GameObject& go) {
    if (auto* p = go.getComponent<IPoolObject>()) p->PoolBeginPlay();
}
void callEndPlay(engine::GameObject& go) {
    if (auto* p = go.getComponent<IPoolObject>()) p->PoolEndPlay();
}
} // namespace

// ---- GOPool -------------------------------------------------------------------------------

GOPool::GOPool(std::string tag, std::vector<engine::Ref<engine::GameObject>> prototypes, int size,
               ResizePolicy resize, engine::Transform* parent)
    : Prototypes(std::move(prototypes)), Tag(std::move(tag)), Resize(resize), Parent(parent) {
    // A pool rejected here has no container and no slots, so its Get returns null even under GROW.
    if (Prototypes.empty() || size <= 0 || Tag.empty()) return;
    ObjectsInUse.resize(static_cast<std::size_t>(size));
    PoolTransformn = &engine::GameObject::create(Tag, Parent);
    for (int id = 0; id < size; ++id)
        AddObject(id);
}

void GOPool::AddObject(int poolId) {
    // Prototypes are taken in turn, wrapping at the end of the list: with two of them, successive
    // copies alternate. The position carries over to copies added later by growth.
    int index = LastInstantiatedPrototypeIndex % static_cast<int>(Prototypes.size());
    LastInstantiatedPrototypeIndex = index + 1;
    engine::GameObject* proto = Prototypes[static_cast<std::size_t>(index)].get();
    engine::GameObject* container = PoolTransformn.get();
    if (!proto || !container) {
        engine::log::error("[ERROR] Error while adding objects to the pool!");
        return;
    }
    engine::GameObject& copy = engine::instantiate(*proto, &container->transform());
    copy.setName(proto->name());
    auto* po = copy.getComponent<PoolObject>();
    if (!po) return;
    // The tag and slot number are what later lead PutBack to this pool and SetBack to the right
    // slot.
    po->PoolTag = Tag;
    po->PoolID = poolId;
    copy.setActive(false);
    AvailableObjects.push_back(po);
}

// Callers must handle null, which comes back when no idle copy exists and the policy supplies
// none.
engine::GameObject* GOPool::Get(engine::Vec3 position, engine::Quat rotation, bool bSetPosAndRot) {
    // Idle entries whose object was destroyed by someone else are dropped.
    while (!AvailableObjects.empty() && !AvailableObjects.front())
        AvailableObjects.pop_front();
    if (AvailableObjects.empty()) {
        if (Resize == ResizePolicy::REUSE) {
            // The released copy lands in a queue that is empty at this point, so it is the one
            // handed out below.
            RemoveObjectFromUse(ReuseCandidate());
        } else if (Resize == ResizePolicy::GROW && !Prototypes.empty() && PoolTransformn) {
            // The new id equals the current slot count. With 8 slots the copy gets PoolID 8, and
            // enlarging to 9 makes that index valid.
            int id = static_cast<int>(ObjectsInUse.size());
            AddObject(id);
            EnlargeInUse(id + 1);
        }
    }
    if (AvailableObjects.empty()) return nullptr;
    PoolObject* po = AvailableObjects.front().get();
    AvailableObjects.pop_front();
    if (!po) return nullptr;
    engine::GameObject& go = po->gameObject();
    // Placement comes before activation, so code run on enabling already sees the final position.
    if (bSetPosAndRot) go.transform().setPositionAndRotation(position, rotation);
    go.setActive(true);
    // The slot is filled before PoolBeginPlay runs; otherwise an object returning itself from that
    // callback would be ignored by SetBack.
    if (po->PoolID >= 0 && po->PoolID < static_cast<int>(ObjectsInUse.size()))
        ObjectsInUse[static_cast<std::size_t>(po->PoolID)] = po;
    callBeginPlay(go);
    return &go;
}

// Returns -1 when no slot holds a live object, which RemoveObjectFromUse logs and ignores.
int GOPool::ReuseCandidate() const {
    int best = -1;
    for (std::size_t i = 0; i < ObjectsInUse.size(); ++i) {
        PoolObject* po = ObjectsInUse[i].get();
        if (!po) continue;
        if (best < 0 || po->ActivationTime > ObjectsInUse[static_cast<std::size_t>(best)]->ActivationTime)
            best = static_cast<int>(i);
    }
    return best;
}

void GOPool::RemoveObjectFromUse(int index) {
    if (index < 0 || index >= static_cast<int>(ObjectsInUse.size()) ||
        !ObjectsInUse[static_cast<std::size_t>(index)]) {
        engine::log::error("[ERROR] RemoveObjectFromUse:( " + Tag + " " + std::to_string(index));
        return;
    }
    // The pointer is taken before the slot is reset, because the object is still needed for
    // switching off and queueing.
    PoolObject* po = ObjectsInUse[static_cast<std::size_t>(index)].get();
    callEndPlay(po->gameObject());
    ObjectsInUse[static_cast<std::size_t>(index)].reset();
    po->gameObject().setActive(false);
    AvailableObjects.push_back(po);
}

// Slots are indexed by PoolID, so existing entries must keep their positions. A size equal to the
// current one is refused as well.
void GOPool::EnlargeInUse(int newSize) {
    if (newSize <= static_cast<int>(ObjectsInUse.size())) {
        engine::log::error("[ERROR] Unable to shrink Array! You may implement it if you want!");
        return;
    }
    ObjectsInUse.resize(static_cast<std::size_t>(newSize));
}

void GOPool::SetActive(PoolObject* po, bool bActive) {
    if (!po || po->PoolID < 0 || po->PoolID >= static_cast<int>(ObjectsInUse.size())) return;
    // An empty slot means the copy is idle or gone, and the call then does nothing.
    if (PoolObject* entry = ObjectsInUse[static_cast<std::size_t>(po->PoolID)].get())
        entry->gameObject().setActive(bActive);
}

void GOPool::SetBack(PoolObject* po) {
    if (!po) return;
    int length = static_cast<int>(ObjectsInUse.size());
    if (po->PoolID < 0 || po->PoolID >= length) {
        engine::log::error("[ERROR] ObjectsInUse Capacity is nit proper! PoolID: " +
                           std::to_string(po->PoolID) + " Capacity: " + std::to_string(length));
        return;
    }
    auto& entry = ObjectsInUse[static_cast<std::size_t>(po->PoolID)];
    // An empty slot means the object was already returned. Queueing it again would let two callers
    // receive the same copy.
    if (!entry) return;
    // Emptying the slot first makes a repeated return from inside PoolEndPlay harmless, as it
    // stops at the check above.
    entry.reset();
    engine::GameObject& go = po->gameObject();
    callEndPlay(go);
    // Users may have moved the object under another parent; this brings it back below the pool's
    // container.
    if (PoolTransformn) go.transform().setParent(&PoolTransformn->transform(), false);
    go.setActive(false);
    AvailableObjects.push_back(po);
}

// Counts the container's children, idle or active, so copies currently parented elsewhere are not
// included.
int GOPool::Count() const {
    return PoolTransformn ? PoolTransformn->transform().childCount() : 0;
}

// The container and the number of slots remain. A GROW pool that had 8 slots therefore continues
// with PoolID 8 on the next Get.
void GOPool::Clear() {
    for (auto& po : AvailableObjects)
        if (po) engine::destroy(&po->gameObject());
    for (auto& po : ObjectsInUse)
        if (po) engine::destroy(&po->gameObject());
    AvailableObjects.clear();
    for (auto& po : ObjectsInUse)
        po.reset();
}

// ---- TheObjectPool ------------------------------------------------------------------------

TheObjectPool* TheObjectPool::Live() {
    return Instance.get();
}

void TheObjectPool::Init() {
    // When several scene objects share a name, the first one listed is kept.
    for (auto& obj : SceneObjects)
        if (obj && !SceneObjDic.contains(obj->name())) SceneObjDic.emplace(obj->name(), obj);
    for (const Pool& entry : Pools)
        SetUpPool(entry);
    // The camera is looked up once and kept for the visibility test in PlayVFX, which returns null
    // without it.
    Cam = ScreenCamera::Main();
    if (!Cam) engine::log::error("Unable to find main Camera on the scene!");
}

void TheObjectPool::SetUpPool(const Pool& entry) {
    // A pool without prototypes is left out (there is nothing to copy from).
    if (entry.Prototypes.empty() || !entry.Prototypes.front()) return;
    if (!entry.Prototypes.front()->getComponent<PoolObject>()) {
        engine::log::error("[ERROR] Missing PoolObject component! " + entry.Tag);
        return;
    }
    // The check comes before construction because the GOPool constructor already creates its
    // copies in the scene. The first pool with a tag stays.
    if (PoolDict.contains(entry.Tag)) return;
    PoolDict.emplace(entry.Tag, std::make_unique<GOPool>(entry.Tag, entry.Prototypes, entry.Size,
                                                         entry.Resize, &transform()));
}

GOPool* TheObjectPool::FindPool(std::string_view tag) {
    auto it = PoolDict.find(std::string(tag));
    return it == PoolDict.end() ? nullptr : it->second.get();
}

// Without the position flag, the zero position and identity rotation passed here are not applied.
engine::GameObject* TheObjectPool::Get(std::string_view tag, bool bSetPosAndRot) {
    return Get(tag, engine::Vec3(0), engine::math::identity(), bSetPosAndRot);
}

engine::GameObject* TheObjectPool::Get(std::string_view tag, engine::Vec3 position, engine::Quat rotation,
                                       bool bSetPosAndRot) {
    TheObjectPool* pool = Live();
    // A missing pool instance or an empty tag gives null silently, while an unknown tag is logged.
    if (!pool || tag.empty()) return nullptr;
    GOPool* p = pool->FindPool(tag);
    if (!p) {
        engine::log::error(describe(&pool->gameObject()) +
                           " [ERROR] Unable to Find Pool with TAG: " + std::string(tag));
        return nullptr;
    }
    return p->Get(position, rotation, bSetPosAndRot);
}

// The id is a pool tag. Nothing is taken from the pool for a position off screen, so null is a
// normal result here.
engine::GameObject* TheObjectPool::PlayVFX(std::string_view id, engine::Vec3 pos, engine::Quat rot) {
    TheObjectPool* pool = Live();
    if (!pool || !pool->Cam || !ExtensionMethods::IsOnScreen(pool->Cam, pos, 0, 0)) return nullptr;
    return Get(id, pos, rot, true);
}

// Logs nothing for an unknown tag, unlike Get, which suits testing whether an optional pool
// exists.
bool TheObjectPool::Has(std::string_view tag) {
    TheObjectPool* pool = Live();
    return pool && !tag.empty() && pool->FindPool(tag);
}

void TheObjectPool::SetActive(std::string_view tag, PoolObject* po, bool bActive) {
    TheObjectPool* pool = Live();
    if (!pool || tag.empty() || !po) return;
    if (GOPool* p = pool->FindPool(tag)) p->SetActive(po, bActive);
}

void TheObjectPool::PutBack(PoolObject* po) {
    TheObjectPool* pool = Live();
    if (!pool) {
        engine::log::error(
            "[ERROR] Trying to Put Back object to Pool -> But there is no TheObjectPool exists.");
        return;
    }
    if (!po) {
        engine::log::error("[ERROR] Trying to return NULL Object to the pool!");
        return;
    }
    // The pool is found by the tag stored on the object, so changing PoolTag after creation would
    // misdirect the return.
    GOPool* p = pool->FindPool(po->PoolTag);
    if (!p) {
        engine::log::error(describe(&pool->gameObject()) +
                           " [ERROR] Unable to Find Pool with TAG: " + po->PoolTag);
        return;
    }
    p->SetBack(po);
}

// An index outside the list gives null instead of reading past its end.
std::shared_ptr<engine::Material> TheObjectPool::GetMaterial(int index) {
    TheObjectPool* pool = Live();
    if (!pool || index < 0 || index >= static_cast<int>(pool->Materials.size())) return nullptr;
    return pool->Materials[static_cast<std::size_t>(index)];
}

// Finds only objects that Init registered, under the name they had at that time.
engine::GameObject* TheObjectPool::GetSceneObject(std::string_view name) {
    TheObjectPool* pool = Live();
    if (!pool || name.empty()) return nullptr;
    auto it = pool->SceneObjDic.find(std::string(name));
    return it == pool->SceneObjDic.end() ? nullptr : it->second.get();
}

engine::Transform* TheObjectPool::GetTransform() {
    TheObjectPool* pool = Live();
    return pool ? &pool->transform() : nullptr;
}

// Adds to the configuration list without creating copies, so it takes effect when Init runs
// afterwards. A tag already listed keeps its earlier settings.
void TheObjectPool::Add(engine::GameObject* proto, int amount, ResizePolicy resize) {
    if (!proto) return;
    for (const Pool& p : Pools)
        if (p.Tag == proto->name()) return;
    Pools.push_back(Pool{proto->name(), {proto}, amount, resize});
}

// Builds the pool at once, without listing it in Pools. The prototype needs a PoolObject
// component, and an existing pool of the same name is left unchanged.
void TheObjectPool::RuntimeAdd(engine::GameObject* proto, int amount, ResizePolicy resize) {
    if (!proto) return;
    SetUpPool(Pool{proto->name(), {proto}, amount, resize});
}

void TheObjectPool::onDestroy() {
    // From here on FindPool finds nothing, so a late PutBack through this instance ends in a
    // logged error.
    PoolDict.clear();
}

} // namespace Vornkit
