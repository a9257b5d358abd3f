/*
 * Gets at the nested cause by rethrowing and catching it, since an exception pointer cannot be
 * read directly.
 */
#include "content/BinaryContentLoadError.h"

namespace Quorvale::Synth::BinaryContent {

std::string BinaryContentLoadError::causeMessage() const {
    if (!nested_ptr()) return {};
    try {
        rethrow_nested();
    } catch (const std::exception& cause) {
        return cause.what();
    } catch (...) {
    }
    return {};
}

}  // namespace Quorvale::Synth::BinaryContent
