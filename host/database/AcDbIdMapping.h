#pragma once
#include <map>

#include "host/HostApi.h"
#include "host/database/AcDbObjectId.h"

// One (original, copy) pair of a deep clone.
struct AcDbIdPair
{
    AcDbObjectId key;
    AcDbObjectId value;
};

// The pairs a deep clone made, by original id.
class HOST_API AcDbIdMapping
{
public:
    AcDbIdMapping() = default;

    void assign(const AcDbIdPair& pair) { m_pairs[pair.key] = pair.value; }
    // Fills pair.value for pair.key; false when the key was not cloned.
    bool compute(AcDbIdPair& pair) const;
    int numPairs() const { return static_cast<int>(m_pairs.size()); }
    const std::map<AcDbObjectId, AcDbObjectId>& pairs() const { return m_pairs; }

private:
    std::map<AcDbObjectId, AcDbObjectId> m_pairs;
};
