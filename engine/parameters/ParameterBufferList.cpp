/*
 * Grows the entry table by appending empty buffers; a negative id, and hence ensureEntries (0),
 * adds nothing.
 */
#include "engine/parameters/ParameterBufferList.h"

void ParameterBufferList::ensureEntry (int id)
{
    if (id < 0)
        return;

    while (entries.size() <= static_cast<size_t> (id))
        entries.push_back (std::make_unique<ParameterBuffer>());
}

void ParameterBufferList::ensureEntries (int count)
{
    ensureEntry (count - 1);
}
