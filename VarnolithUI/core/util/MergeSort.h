#pragma once
// Sorts that end, and keep every value, whatever the comparator answers:
// the class orders of the engine's items are no strict weak orderings.
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace varnolith {

// A stable merge sort that ends, and keeps every value, whatever the
// comparator answers: for orders that are no strict weak orderings.
template <class T, class Less>
void MergeSort(std::vector<T>& values, Less less)
{
    const size_t n = values.size();
    if (n < 2)
        return;
    std::vector<T> from(std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
    std::vector<T> to;
    to.reserve(n);
    for (size_t width = 1; width < n; width *= 2) {
        to.clear();
        for (size_t left = 0; left < n; left += 2 * width) {
            const size_t mid = std::min(left + width, n);
            const size_t right = std::min(left + 2 * width, n);
            size_t i = left, j = mid;
            while (i < mid && j < right)
                to.push_back(std::move(less(from[j], from[i]) ? from[j++] : from[i++]));
            while (i < mid)
                to.push_back(std::move(from[i++]));
            while (j < right)
                to.push_back(std::move(from[j++]));
        }
        from.swap(to);
    }
    values.swap(from);
}

// Sorts the values by a key made once per value (keyOf(value)), compared
// with less; stable, and safe for any comparator (MergeSort).
template <class T, class KeyOf, class Less>
void SortByCachedKey(std::vector<T>& values, KeyOf keyOf, Less less)
{
    if (values.size() < 2)
        return;
    using Key = decltype(keyOf(values.front()));
    std::vector<std::pair<Key, size_t>> keyed;
    keyed.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        keyed.emplace_back(keyOf(values[i]), i);
    MergeSort(keyed, [&less](const std::pair<Key, size_t>& a, const std::pair<Key, size_t>& b) {
        return less(a.first, b.first);
    });
    std::vector<T> sorted;
    sorted.reserve(values.size());
    for (const auto& k : keyed)
        sorted.push_back(std::move(values[k.second]));
    values.swap(sorted);
}

} // namespace varnolith
