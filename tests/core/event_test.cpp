// Listeners that subscribe or leave while the event is being invoked: the invoke in progress
// keeps calling the list it started with, the next one sees the change.
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <string>

using engine::Event;
using engine::EventHandle;

TEST(EventTest, ChangesDuringAnInvokeTakeEffectOnTheNextOne) {
    Event<> event;
    std::string calls;
    EventHandle second = 0, late = 0;
    const EventHandle first = event.subscribe([&] {
        calls += 'a';
        event.unsubscribe(second); // still called this time: the invoke walks its snapshot
        if (!late) late = event.subscribe([&] { calls += 'c'; });
    });
    second = event.subscribe([&] { calls += 'b'; });
    event.invoke();
    EXPECT_EQ(calls, "ab");
    event.invoke();
    EXPECT_EQ(calls, "abac") << "b left, c joined at the end";

    event.unsubscribe(second); // already gone: nothing changes
    event.unsubscribe(999);
    EXPECT_EQ(event.subscriberCount(), 2u);
    event.unsubscribe(first);
    calls.clear();
    event.invoke();
    EXPECT_EQ(calls, "c");
    Event<> copy = event; // a copy keeps its own listeners
    copy.subscribe([&] { calls += 'd'; });
    event.invoke();
    EXPECT_EQ(calls, "cc");
}
