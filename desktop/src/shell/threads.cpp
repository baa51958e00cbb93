// Detached threads with a chosen stack size, started through pthreads.
#include "shell/threads.h"

#include <pthread.h>

#include <memory>

namespace qz::desktop {

namespace {
void* run_guarded(void* arg) {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
    try {
        (*body)();
    } catch (...) {
        // A worker reports through its channel or not at all.
    }
    return nullptr;
}
}  // namespace

bool spawn_detached(std::function<void()> body, size_t stack_bytes) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    bool ok = pthread_attr_setstacksize(&attr, stack_bytes) == 0 &&
              pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0;
    if (ok) {
        auto* arg = new std::function<void()>(std::move(body));
        pthread_t tid;
        ok = pthread_create(&tid, &attr, run_guarded, arg) == 0;
        if (!ok) delete arg;
    }
    pthread_attr_destroy(&attr);
    return ok;
}

}  // namespace qz::desktop
