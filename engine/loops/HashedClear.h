#pragma once
// Emptying a hashed container that is used again.  clear() wipes every
// bucket, and the buckets stay as many as the container ever held, so a
// container that one long walk grew makes every later clear as dear as
// that walk: on a drawing whose face pass goes round a long boundary a few
// times among thousands of short faces, each short face would pay for the
// long walks.  Where the buckets far outnumber the entries, the entries
// are erased one by one instead, which visits only their own buckets; the
// buckets stay for the next long walk.
#include <cstddef>

template <class Hashed>
void ClearHashed(Hashed& container)
{
    constexpr std::size_t kWipedBuckets = 64;
    if (container.bucket_count() > kWipedBuckets + 4 * container.size())
        container.erase(container.begin(), container.end());
    else
        container.clear();
}
