#pragma once
// Tag-addressed pools of pre-created scene objects (effects, fly-to icons and the like), with a
// policy for running dry, plus named scene objects and materials that code can look up.
#include "framework/core/AManager.h"
#include "framework/core/PoolObject.h"
#include "framework/core/ScreenCamera.h"
#include "platform/core/Math.h"
#include "platform/scene/Ref.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Transform;
} // namespace engine

namespace Vornkit {

// What a pool does when no idle object is left.
enum class ResizePolicy {
    LIMIT = 0, // the request yields nothing
    REUSE = 1, // the most recently activated in-use object is taken back and handed out again
    GROW = 2,  // one more object is made
};

// One configured pool. Prototypes are live template objects (usually kept inactive) whose root
// carries a PoolObject; copies are made with engine::instantiate.
struct Pool {
    std::string Tag;
    std::vector<engine::Ref<engine::GameObject>> Prototypes;
    int Size = 0;
    ResizePolicy Resize = ResizePolicy::LIMIT;
};

// The runtime pool of one tag.
class GOPool {
  public:
    GOPool(std::string Tag, std::vector<engine::Ref<engine::GameObject>> Prototypes, int Size,
           ResizePolicy Resize, engine::Transform* Parent);

    engine::GameObject* Get(engine::Vec3 Position, engine::Quat Rotation, bool bSetPosAndRot);
    void SetActive(PoolObject* PObject, bool bActive);
    void SetBack(PoolObject* PObject);
    // Objects currently placed under the pool's container.
    int Count() const;
    bool HasAvailableObjects() const { return !AvailableObjects.empty(); }
    // Destroys every object of the pool, idle or handed out.
    void Clear();

    std::vector<engine::Ref<engine::GameObject>> Prototypes;
    int LastInstantiatedPrototypeIndex = 0;
    std::string Tag;
    std::deque<engine::Ref<PoolObject>> AvailableObjects;
    std::vector<engine::Ref<PoolObject>> ObjectsInUse;
    ResizePolicy Resize = ResizePolicy::LIMIT;
    engine::Transform* Parent = nullptr;
    engine::Ref<engine::GameObject> PoolTransformn;

  private:
    void AddObject(int poolId);
    void RemoveObjectFromUse(int index);
    int ReuseCandidate() const;
    void EnlargeInUse(int newSize);
};

class TheObjectPool : public AManager<TheObjectPool> {
  public:
    ScreenCamera* Cam = nullptr;
    std::vector<Pool> Pools;
    std::map<std::string, std::unique_ptr<GOPool>> PoolDict;
    std::vector<engine::Ref<engine::GameObject>> SceneObjects;
    std::map<std::string, engine::Ref<engine::GameObject>> SceneObjDic;
    // Materials that code looks up by index.
    std::vector<std::shared_ptr<engine::Material>> Materials;

    static engine::GameObject* Get(std::string_view Tag, bool bSetPosAndRot);
    static engine::GameObject* Get(std::string_view Tag, engine::Vec3 Position, engine::Quat Rotation,
                                   bool bSetPosAndRot);
    // Get(StrID, Pos, Rot, true) when Pos lies on screen for the manager's camera.
    static engine::GameObject* PlayVFX(std::string_view StrID, engine::Vec3 Pos, engine::Quat Rot);
    static bool Has(std::string_view Tag);
    static void SetActive(std::string_view Tag, PoolObject* PObject, bool bActive);
    static void PutBack(PoolObject* PObject);
    static std::shared_ptr<engine::Material> GetMaterial(int Index);
    static engine::GameObject* GetSceneObject(std::string_view Tag);
    static engine::Transform* GetTransform();

    // Appends a configuration entry tagged with the prototype's name (made at Init).
    void Add(engine::GameObject* PrototypeToPool, int Amount, ResizePolicy ResizeToSet);
    // Makes such a pool at once.
    void RuntimeAdd(engine::GameObject* PrototypeToPool, int Amount, ResizePolicy ResizeToSet);
    GOPool* FindPool(std::string_view Tag);

    void onDestroy() override;

  protected:
    void Init() override;

  private:
    void SetUpPool(const Pool& entry);
    static TheObjectPool* Live();
};

} // namespace Vornkit
