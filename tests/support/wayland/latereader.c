/* Loaded into the game (LD_PRELOAD) by tst_waylandexit: makes certain the
 * latest turn a busy machine's scheduler can give Qt's Wayland reading
 * thread.
 *
 * Qt's main thread prepares each read of the compositor's socket and wakes
 * the reading thread to take it up. Here the reading thread, once woken, goes
 * on only when the main thread has stopped running and some other thread
 * waits for the read in libwayland (as libwayland's readers do while a
 * prepared read is not yet read), or a second after the main thread stopped:
 * as if it got the processor only when nothing else could use it.
 *
 * Qt's reading thread waits through QWaitCondition (Qt Core), libwayland's
 * readers through a condition of their own; both end in the C library's
 * pthread_cond_wait, which this library stands in front of. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

/* The name Qt gives its reading threads, cut to the kernel's 15
 * characters. */
static const char ReaderName[] = "WaylandEventThr";
static const long HoldAfterMainStopsNs = 1000000000L;

typedef int (*TWait)(pthread_cond_t*, pthread_mutex_t*);
static TWait realWait;
/* Threads waiting inside libwayland now. */
static int waylandWaiters;

/* The current version: the bare name would find the compatibility one, made
 * for another layout of the condition. Found before the program's threads
 * start. */
__attribute__((constructor)) static void FindRealWait(void)
{
    void* found = dlvsym(RTLD_NEXT, "pthread_cond_wait", "GLIBC_2.3.2");
    memcpy(&realWait, &found, sizeof realWait);
}

static int MainThreadRuns(void)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/self/task/%d/stat", (int)getpid());
    FILE* stat = fopen(path, "r");
    if (!stat)
        return 0;
    char line[512];
    const size_t length = fread(line, 1, sizeof line - 1, stat);
    fclose(stat);
    line[length] = '\0';
    /* The state follows the name, which is in parentheses and may hold any
     * character. */
    const char* nameEnd = strrchr(line, ')');
    return nameEnd && nameEnd[1] == ' ' && nameEnd[2] == 'R';
}

static int CalledFrom(const void* returnAddress, const char* library)
{
    Dl_info info;
    return dladdr(returnAddress, &info) && info.dli_fname && strstr(info.dli_fname, library);
}

static int InReadingThread(void)
{
    char name[16] = "";
    prctl(PR_GET_NAME, name);
    return strcmp(name, ReaderName) == 0;
}

static long Now(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000L + now.tv_nsec;
}

static void HoldBack(void)
{
    const struct timespec pause = {0, 100000};
    long mainStopped = 0;
    for (;;) {
        if (MainThreadRuns()) {
            mainStopped = 0;
        } else {
            if (!mainStopped)
                mainStopped = Now();
            if (__atomic_load_n(&waylandWaiters, __ATOMIC_SEQ_CST) > 0 || Now() - mainStopped > HoldAfterMainStopsNs)
                return;
        }
        nanosleep(&pause, NULL);
    }
}

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    const void* caller = __builtin_return_address(0);
    if (CalledFrom(caller, "libwayland-client")) {
        __atomic_add_fetch(&waylandWaiters, 1, __ATOMIC_SEQ_CST);
        const int result = realWait(condition, mutex);
        __atomic_sub_fetch(&waylandWaiters, 1, __ATOMIC_SEQ_CST);
        return result;
    }
    const int result = realWait(condition, mutex);
    if (InReadingThread() && CalledFrom(caller, "libQt6Core"))
        HoldBack();
    return result;
}
