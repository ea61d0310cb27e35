// The article buffer: the one 20480-byte buffer into which dictionary
// articles are read. It belongs to the open context: allocated when a
// context starts, freed with the linguistic data when it closes. Look-ups
// made while it is not allocated report a read failure.
#ifndef CORE_FRAME_DATA_ARTICLE_BUFFER_H_
#define CORE_FRAME_DATA_ARTICLE_BUFFER_H_

#include <cstdint>

namespace vesk {

// Allocates the buffer (zero-filled) when it is not allocated yet. Returns
// false when memory is short.
bool AllocArticleBuffer();

// Frees the buffer; a second call does nothing.
void FreeArticleBuffer();

// The buffer's first byte (kArticleBufferSize bytes), or null when it is not
// allocated.
uint8_t* ArticleBuffer();

}  // namespace vesk

#endif  // CORE_FRAME_DATA_ARTICLE_BUFFER_H_
