package florimo.testhost;

/** The main activity's static methods, as the game calls them. */
public final class AppActivity {
    private AppActivity() {}

    public static void adshow() { Calls.record("AppActivity.adshow"); }
    public static void adhide() { Calls.record("AppActivity.adhide"); }
    public static void showMore() { Calls.record("AppActivity.showMore"); }
    public static void hideMore() { Calls.record("AppActivity.hideMore"); }
    public static void mainScreenTrue() { Calls.record("AppActivity.mainScreenTrue"); }
    public static void mainScreenFalse() { Calls.record("AppActivity.mainScreenFalse"); }
    public static void getInstance() { Calls.record("AppActivity.getInstance"); }
    public static void openUrl(String address) { Calls.record("AppActivity.openUrl " + address); }
}
