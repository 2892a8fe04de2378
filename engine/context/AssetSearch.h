// AssetSearch: one switch that makes every kind of asset (images, fonts, sounds, skeleton
// and atlas files with their page images) load through the file search (FileUtils).
//
// Start-up wiring, so it sits at the top of the engine with the context: the engine context
// switches it on when it is made and off when it goes. Each lookup asks FileUtils at the time
// of the load, so roots set after that are honoured.
#pragma once

namespace engine {

void useFileSearchForAssets();
void resetAssetSearch();

}  // namespace engine
