/*
 * Looks up a copy's id by its original; a miss leaves pair.value unchanged.
 */
#include "host/database/AcDbIdMapping.h"

bool AcDbIdMapping::compute(AcDbIdPair& pair) const
{
    auto found = m_pairs.find(pair.key);
    if (found == m_pairs.end())
        return false;
    pair.value = found->second;
    return true;
}
