// Temporary: replaced by the cairo renderer.
#include "platform/renderer.h"

namespace platform {
void Renderer::renderStage(const Stage&, cairo_surface_t*) {}
void Renderer::renderObject(const DisplayObject&, cairo_t*, const Matrix&, const ColorTransform*) {}
bool Renderer::writePng(const Stage&, const std::string&) { return false; }
// Releases the buffer's hold on its surface. The class forbids copying, so two buffers never end
// up destroying the same surface; a buffer that has none skips the call.
FrameBuffer::~FrameBuffer() {
    if (surface_) cairo_surface_destroy(surface_);
}
bool FrameBuffer::render(const Stage&) { return false; }
const unsigned char* FrameBuffer::pixels() const { return nullptr; }
int FrameBuffer::stride() const { return 0; }
}  // namespace platform
