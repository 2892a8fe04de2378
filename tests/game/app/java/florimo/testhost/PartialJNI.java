package florimo.testhost;

/** A bridge class that declares only some of the callbacks: those must still be bound. */
public final class PartialJNI {
    private PartialJNI() {}

    public static native void PauseView();
    public static native void ScaleMyView(String n);
    /** Not one of the game's callbacks. */
    public static native void Unknown();
}
