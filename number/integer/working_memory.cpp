// release_working_memory: gives back what the calling thread keeps between
// operations (kernel/working_memory.h, the transform's scratch, the powers
// of radix conversion).
#include "factpow/big_int.h"

#include "number/kernel/convolution.h"
#include "number/kernel/working_memory.h"
#include "number/natural/hex_text.h"

namespace factpow {
using namespace detail;

void release_working_memory() {
    release_pooled_buffers();
    release_transform_scratch();
    release_radix_powers();
}

}  // namespace factpow
