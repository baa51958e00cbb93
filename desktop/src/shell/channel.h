// The results channel: an unbounded channel with many senders and one
// receiver. Senders are cheap handles that can be copied into worker threads;
// every send also asks the window for a repaint, so the frame that applies a
// result follows soon after it is posted.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace qz::desktop {

template <class T>
class Channel {
    struct Shared {
        std::mutex mutex;
        std::deque<T> queue;
        std::function<void()> wake;  // called after each send, outside the lock
    };

public:
    class Sender {
    public:
        Sender() = default;
        // Posts a message; returns false when no channel is attached.
        bool send(T msg) const {
            if (!shared_) return false;
            std::function<void()> wake;
            {
                std::lock_guard<std::mutex> lock(shared_->mutex);
                shared_->queue.push_back(std::move(msg));
                wake = shared_->wake;
            }
            if (wake) wake();
            return true;
        }

    private:
        friend class Channel;
        explicit Sender(std::shared_ptr<Shared> s) : shared_(std::move(s)) {}
        std::shared_ptr<Shared> shared_;
    };

    Channel() : shared_(std::make_shared<Shared>()) {}

    Sender sender() const { return Sender(shared_); }
    // The next waiting message, without blocking.
    std::optional<T> try_recv() {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->queue.empty()) return std::nullopt;
        T msg = std::move(shared_->queue.front());
        shared_->queue.pop_front();
        return msg;
    }
    void set_wake(std::function<void()> wake) {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->wake = std::move(wake);
    }

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace qz::desktop
