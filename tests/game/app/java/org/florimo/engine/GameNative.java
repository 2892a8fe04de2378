package org.florimo.engine;

/** The entry points of the game's native library (android/FlorimoJni.cpp). */
public final class GameNative {
    private GameNative() {}

    public static native void start(String assetFolder, String writableFolder);
    public static native void step(float seconds);
    public static native void pause();
    public static native void resume();
    public static native void quit();
}
