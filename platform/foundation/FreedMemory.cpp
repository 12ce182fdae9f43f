#include "platform/foundation/Heap.h"

#include <malloc.h>

namespace qk {

void returnFreedMemory()
{
    malloc_trim(0);
}

} // namespace qk
