// AssetSearch: one switch that makes every kind of asset (images, fonts, sounds, skeleton
// and atlas files with their page images) load through the file search (FileUtils).
//
// The program calls useFileSearchForAssets() once at start-up, after setting FileUtils'
// search roots; tests call resetAssetSearch() to go back to plain paths.
#pragma once

namespace engine {

void useFileSearchForAssets();
void resetAssetSearch();

}  // namespace engine
