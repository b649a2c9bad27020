// The last few text pictures drawn, so that a caption asked for field after field,
// unchanged, is copied instead of being laid out, rasterised and blurred again.
//
// The cache keeps its pixels in its own memory, not in host pictures: it holds no
// live images, and each hit is a new picture the caller owns and frees.
#pragma once

#include "host/ut.h"

// A new copy of the picture drawn for an identical request (text, font, size, flags,
// style record), with the request's results filled in as drawing gave them; null when
// none is cached. Counts HostSession::titleCacheHits.
Image* cachedTitle(UtTextRequest* request);
// Keeps a copy of the picture just drawn for the request, whose results are filled in.
// Nothing is kept when memory runs out.
void rememberTitle(const UtTextRequest& request, const Image* picture);
// Forgets every cached picture.
void hostTitleCacheClear();
