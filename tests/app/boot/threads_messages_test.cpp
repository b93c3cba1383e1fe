/*
 * Starts real worker threads and compares what each one measures about itself, such as name,
 * stack, nice value and signal stack, with what was asked for and what the thread registry holds.
 * A worker fills in a probe owned by the test, waits for its release flag and leaves through the
 * registry's exit call; the test waits on the handle before it reads the probe. The last test
 * posts system messages and checks the single current request they leave behind. Registry and
 * request are shared by the whole process, so the tests clear them.
 */
#include "app/boot/system_message.h"
#include "app/boot/threads.h"
#include "platform/os/clock.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The worker writes the plain fields without a lock, so they may be read only after a successful
// Wait on its handle. Only the release flag is shared while both run, hence atomic. A nice value
// of -100 lies outside Linux's -20 to 19, so a field that was not filled in cannot pass.
struct ThreadProbe {
    char name[16] = {};
    std::size_t stack = 0;
    int nice = -100;
    stack_t altStack{};
    std::atomic<bool> release{false};
};

uint32_t ProbeThread(void* parameter) {
    auto* probe = static_cast<ThreadProbe*>(parameter);
    pthread_getname_np(pthread_self(), probe->name, sizeof probe->name);
    // On Linux, id 0 here means the calling thread, which has a nice value of its own.
    probe->nice = getpriority(PRIO_PROCESS, 0);
    // A null first argument only queries the current signal stack and changes nothing.
    sigaltstack(nullptr, &probe->altStack);
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &probe->stack);
    pthread_attr_destroy(&attr);
    while (!probe->release.load()) plat::os::SleepMs(1);
    ExitNamedThread();
}

TEST(NamedThread, DefaultNameMinimumStackAndRegistryEntry) {
    ClearThreadRegistry();
    ThreadProbe probe;
    const int slot = CreateNamedThread(ProbeThread, nullptr, 4096, kThreadPriorityNormal, &probe);
    ASSERT_EQ(slot, 0);
    const ThreadRegistryEntry& entry = GetThreadRegistryEntry(slot);
    EXPECT_EQ(entry.inUse, 1);
    EXPECT_NE(entry.threadId, 0u);

    ThreadProbe second;
    // Released before it starts, so it runs straight through while the first worker still holds
    // slot 0; that is why slot 1 is expected.
    second.release = true;
    const int slot2 = CreateNamedThread(ProbeThread, "EDITBGM_THREAD", 4194304, kThreadPriorityNormal, &second);
    EXPECT_EQ(slot2, 1);
    ASSERT_TRUE(GetThreadRegistryEntry(slot2).handle.Wait(5000));
    EXPECT_STREQ(second.name, "EDITBGM_THREAD");
    EXPECT_GE(second.stack, 4194304u);
    EXPECT_EQ(GetThreadRegistryEntry(slot2).inUse, 0);  // left through ExitNamedThread

    probe.release = true;
    ASSERT_TRUE(entry.handle.Wait(5000));
    EXPECT_STREQ(probe.name, "DUN_DEFAULT_THR");  // "DUN_DEFAULT_THREAD" cut to Linux's 15 characters
    EXPECT_GE(probe.stack, 65536u);
    EXPECT_EQ(entry.inUse, 0);
    ClearThreadRegistry();
}

// A worker below normal priority runs at a higher nice value than the process; a normal one at the process's own.
// Both have a stack of their own for the fault handler.
TEST(NamedThread, PrioritiesAreRecordedAndAppliedAndEveryWorkerHasAFaultStack) {
    ClearThreadRegistry();
    const int processNice = getpriority(PRIO_PROCESS, 0);
    ThreadProbe normal;
    ThreadProbe below;
    const int a = CreateNamedThread(ProbeThread, "normal", 0, kThreadPriorityNormal, &normal);
    const int b = CreateNamedThread(ProbeThread, "below", 0, kThreadPriorityBelowNormal, &below);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(GetThreadRegistryEntry(b).priority, kThreadPriorityBelowNormal);
    // The rise of 5 stops at Linux's maximum: 0 gives 5, while 17 gives 19 and not 22.
    EXPECT_EQ(GetThreadRegistryEntry(b).niceValue, std::min(processNice + 5, 19));
    EXPECT_EQ(GetThreadRegistryEntry(a).niceValue, processNice);
    normal.release = true;
    below.release = true;
    ASSERT_TRUE(GetThreadRegistryEntry(a).handle.Wait(5000));
    ASSERT_TRUE(GetThreadRegistryEntry(b).handle.Wait(5000));
    EXPECT_EQ(normal.nice, processNice);
    EXPECT_EQ(below.nice, std::min(processNice + 5, 19));
    for (const ThreadProbe* probe : {&normal, &below}) {
        EXPECT_EQ(probe->altStack.ss_flags & SS_DISABLE, 0) << probe->name;
        EXPECT_GE(probe->altStack.ss_size, 64u * 1024u) << probe->name;
    }
    ClearThreadRegistry();
}

TEST(SystemMessage, PostCopiesTheTextAndNeverShows) {
    std::string text = "Saving failed.";
    PostSystemMessage(text.c_str(), 1, 5);
    // Same length, so the characters are overwritten in place and a request that kept only the
    // pointer would now read '#'.
    text.assign(text.size(), '#');  // the request holds its own copy
    const SystemMessageRequest& current = SystemMessageRequest::Current();
    EXPECT_STREQ(current.text, "Saving failed.");
    EXPECT_EQ(current.textPointer, nullptr);
    EXPECT_EQ(current.kind, 3);
    EXPECT_EQ(current.value, 5);
    EXPECT_FALSE(UpdateSystemMessage());
    EXPECT_FALSE(IsSystemMessageShown());
    EXPECT_EQ(GetSystemMessageResult(), 0);

    PostSystemMessage("plain", 0, 0);
    EXPECT_EQ(SystemMessageRequest::Current().kind, 0);

    const std::string longText(SystemMessageRequest::kTextCapacity + 100, 'x');
    PostSystemMessage(longText.c_str(), 0, 0);
    EXPECT_EQ(std::strlen(SystemMessageRequest::Current().text),
              static_cast<std::size_t>(SystemMessageRequest::kTextCapacity - 1));
    SystemMessageRequest::ResetCurrent();
}

}  // namespace
