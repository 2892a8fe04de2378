// AssetPath: how the media classes turn an asset name ("ice.png", "arial.ttf") into a path.
//
// The texture cache and the labels look every file name up through one replaceable resolver.
// By default a name is its own path (relative to the working directory); the file-search
// module installs its own lookup at start-up. Tests point it at a temporary folder.
#pragma once

#include <functional>
#include <string>

namespace engine {

using PathResolver = std::function<std::string(const std::string& name)>;

/// Replaces the resolver; an empty function restores the default (the name itself).
void setAssetPathResolver(PathResolver resolver);
/// The path to open for `name`.
std::string resolveAssetPath(const std::string& name);

}  // namespace engine
