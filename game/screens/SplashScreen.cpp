/*
 * Shows one centred picture and moves on to the home screen by a one-shot timer. init() sets the
 * timer first and then has the home screen's pictures decoded ahead, using the wait for that work.
 */
#include "game/screens/SplashScreen.h"

#include "engine/core/Director.h"
#include "engine/media/Sprite.h"
#include "game/app/DemoClass.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/ScreenLayout.h"

bool SplashScreen::init() {
    if (!SceneLayer::init()) return false;
    demoClass::ZUVPromotion_HideMoreButton();

    auto& director = engine::Director::instance();
    const engine::Size window = director.getWinSize();
    auto picture = engine::Sprite::create(splash_layout::kPicture);
    picture->setPosition(window.width / 2, window.height / 2);
    picture->setScale(fit.fx, fit.fy);
    addChild(picture);
    picture_ = picture.get();

    // The home scene is made when the timer fires, not here, and the lambda needs nothing from
    // this layer.
    scheduleOnce([](float) { engine::Director::instance().replaceScene(HelloWorld::scene()); },
                 splash_layout::kShowSeconds, "goHome");
    // The home screen comes straight after, without a transition to hide its making.
    HelloWorld::decodePicturesAhead();
    return true;
}
