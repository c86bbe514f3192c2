// release_working_memory: gives back what the calling thread keeps between
// operations (kernel/working_memory.h, the transform's scratch).
#include "number/big_int.h"

#include "number/kernel/convolution.h"
#include "number/kernel/working_memory.h"

void release_working_memory() {
    release_pooled_buffers();
    release_transform_scratch();
}
