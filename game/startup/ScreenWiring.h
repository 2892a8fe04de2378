// Puts the screens in their places: the splash screen as the application's first scene and the
// level screen as where the exit confirmation goes back to. The platform calls it once before
// the launch (GameApp::applicationDidFinishLaunching).
#pragma once

void installScreens();
