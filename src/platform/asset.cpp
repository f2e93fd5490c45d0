#include "platform/asset.h"

namespace gw {
Asset::~Asset() = default;
}  // namespace gw
