/*
 * Keeps one shared buffer, allocated zero-filled on the first request and kept with its contents
 * by later ones; after a free it can be allocated again.
 */
#include "core/frame/data/article_buffer.h"

#include <memory>
#include <new>

#include "core/frame/data/article.h"

namespace vesk {

namespace {

std::unique_ptr<uint8_t[]> article_buffer;

}  // namespace

bool AllocArticleBuffer() {
  if (article_buffer) return true;
  article_buffer.reset(new (std::nothrow) uint8_t[kArticleBufferSize]());
  return article_buffer != nullptr;
}

void FreeArticleBuffer() { article_buffer.reset(); }

uint8_t* ArticleBuffer() { return article_buffer.get(); }

}  // namespace vesk
