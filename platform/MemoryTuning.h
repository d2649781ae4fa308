#pragma once

// Every seal allocates and frees pictures and compressor buffers of a few hundred kilobytes.
// By default the C library gives blocks that large back to the system as soon as they are
// freed and takes fresh ones for the next seal, and every fresh page costs a page fault: some
// forty a seal, a third of the time a name list takes. Call once at start-up to keep blocks of
// up to 16 MB for reuse instead.
void keepSealBuffers();
