// A physics step in which nothing new touches allocates nothing: contact delivery reuses its lists
// and its Collision records from step to step. This test program counts every operator new.
#include "tests/physics/PhysicsFixture.h"

#include <cstdlib>
#include <new>

namespace {
bool g_counting = false;
long g_allocations = 0;
} // namespace

// Every plain form of new and delete goes through malloc and free here, so that whatever one form
// allocates another may free (the aligned forms are left alone and pair among themselves).
namespace {
void* counted(std::size_t size) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size ? size : 1);
}
} // namespace

void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

using AllocationTest = tftest::PhysicsTest;

// Reads every contact it is told about, as game code would, without allocating itself.
class ContactReader : public Component {
  public:
    static inline int stays = 0;
    static inline float sum = 0;
    void onCollisionStay(const Collision& c) override {
        ++stays;
        for (const ContactPoint& p : c.contacts)
            sum += p.separation;
    }
};

TEST_F(AllocationTest, AStepWithOnlyStayingContactsAllocatesNothing) {
    floor();
    for (int i = 0; i < 6; ++i) {
        GameObject& crate = box("Crate" + std::to_string(i), Vec3(static_cast<float>(i) * 1.5f - 4, 0.5f, 0));
        crate.addComponent<ContactReader>();
        crate.getComponent<Rigidbody>()->setAngularDrag(0.05f);
    }
    GameObject& stack = box("Stacked", Vec3(-4, 1.5f, 0));
    stack.addComponent<ContactReader>();
    steps(30); // everything has settled and every list has grown to its size
    ContactReader::stays = 0;
    World& w = world();
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 20; ++i)
        w.hook(FramePhase::PhysicsStep).invoke();
    g_counting = false;
    EXPECT_GE(ContactReader::stays, 20 * 7) << "the crates kept touching the floor and each other";
    EXPECT_EQ(g_allocations, 0);
}

} // namespace
