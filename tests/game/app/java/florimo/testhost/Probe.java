package florimo.testhost;

/** The test's window into the game (tests/game/app/jni/TestProbe.cpp). */
final class Probe {
    private Probe() {}

    static native String state();
    static native boolean run(String operation);
    static native String takeLog();
}
