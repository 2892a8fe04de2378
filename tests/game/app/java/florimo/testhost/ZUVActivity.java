package florimo.testhost;

/** The ad activity. It has no hideRectAd: the game must skip that call and carry on. */
public final class ZUVActivity {
    private ZUVActivity() {}

    public static void showInterstitialAd() { Calls.record("ZUVActivity.showInterstitialAd"); }
    /** Same name as the game's call, other signature: still not the method the game wants. */
    public static void hideRectAd(int ignored) { Calls.record("ZUVActivity.hideRectAd(int)"); }
}
