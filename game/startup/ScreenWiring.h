// Puts the screens in their places: the splash screen as the application's first scene, the
// level screen as where the exit confirmation goes back to, and the scene registry as the
// catalogue the scenes open others from, and the parental gate before the host's more-apps
// button (AndroidJNI::MoreAppsTapped). The platform calls it once before
// the launch (GameApp::applicationDidFinishLaunching).
#pragma once

#include <span>

void installScreens();

/// The pictures the first scene installScreens() sets (the splash screen) draws in its first
/// frame. A platform that can start their decoding before the launch (engine/media/
/// ImageReadAhead.h, EngineSetup::imagesAhead) lets that frame go without waiting for them.
std::span<const char* const> firstScenePictures();
