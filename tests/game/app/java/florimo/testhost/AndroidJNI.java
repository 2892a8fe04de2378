package florimo.testhost;

/** The bridge class: the game's callbacks, bound by the native library at launch. */
public final class AndroidJNI {
    private AndroidJNI() {}

    public static native void PauseView();
    public static native void ResumeView();
    public static native void getMorePath(String path);
    public static native void isMoreAppShowFromService(boolean on);
    public static native void isshowFullAdAtLevelScreenFromService(boolean on);
    public static native void ScaleMyView(String n);
    public static native void InternetFalseCallback();
    public static native void InternetTrueCallback();
    public static native void SignOutSuccessfully();
    public static native void SignInSuccessfully();
}
