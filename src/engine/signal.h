// A list of handlers that can be called all at once. Handlers are added and
// removed by the id that connect() returns.
#pragma once

#include <functional>
#include <vector>

namespace eng {

template <class... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    int connect(Handler h) {
        handlers_.push_back({++last_id_, std::move(h)});
        return last_id_;
    }
    void disconnect(int id) {
        for (auto& e : handlers_)
            if (e.id == id) e.id = 0;
        if (depth_ == 0) compact();
    }
    // Handlers added during emit wait for the next one; removed ones are skipped.
    void emit(Args... args) {
        ++depth_;
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i)
            if (handlers_[i].id != 0) {
                Handler h = handlers_[i].fn;
                h(args...);
            }
        if (--depth_ == 0) compact();
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : handlers_) n += e.id != 0;
        return n;
    }
    bool empty() const { return size() == 0; }

  private:
    struct Entry {
        int id;
        Handler fn;
    };
    void compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> handlers_;
    int last_id_ = 0;
    int depth_ = 0;
};

}  // namespace eng
