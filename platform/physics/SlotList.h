#pragma once
// A list of pointers kept in the order they were added, with removal in constant time: a removed
// entry leaves an empty slot that iteration skips, until compact() closes the gaps (between
// steps). Each item knows its slot (T::slot). A scene unloading thousands of bodies thus removes
// each without a search of the whole list. Internal to platform/physics.
#include <cstddef>
#include <vector>

namespace engine::physics_detail {

template <class T> class SlotList {
  public:
    class iterator {
      public:
        iterator(T* const* at, T* const* end) : at_(at), end_(end) { skip(); }
        T* const& operator*() const { return *at_; }
        iterator& operator++() {
            ++at_;
            skip();
            return *this;
        }
        bool operator!=(const iterator& o) const { return at_ != o.at_; }

      private:
        void skip() {
            while (at_ != end_ && !*at_)
                ++at_;
        }
        T* const* at_;
        T* const* end_;
    };

    void push_back(T* item) {
        item->slot = items_.size();
        items_.push_back(item);
        ++live_;
    }
    void erase(T* item) {
        if (item->slot >= items_.size() || items_[item->slot] != item) return;
        items_[item->slot] = nullptr;
        --live_;
    }
    void compact() {
        if (live_ == items_.size()) return;
        std::size_t kept = 0;
        for (T* item : items_)
            if (item) {
                item->slot = kept;
                items_[kept++] = item;
            }
        items_.resize(kept);
    }
    void clear() {
        items_.clear();
        live_ = 0;
    }
    bool empty() const { return live_ == 0; }
    // Slots, empty ones included: index with at(), which may give null.
    std::size_t slots() const { return items_.size(); }
    T* at(std::size_t slot) const { return items_[slot]; }
    iterator begin() const { return iterator(items_.data(), items_.data() + items_.size()); }
    iterator end() const { return iterator(items_.data() + items_.size(), items_.data() + items_.size()); }

  private:
    std::vector<T*> items_;
    std::size_t live_ = 0;
};

} // namespace engine::physics_detail
