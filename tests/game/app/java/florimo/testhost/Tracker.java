package florimo.testhost;

/** The analytics class, under a name of the studio's own (set in the settings file). */
public final class Tracker {
    private Tracker() {}

    public static void setTrackerWithTrackingId(String id) {
        Calls.record("Tracker.setTrackerWithTrackingId " + id);
    }
    public static void sendScreen(String name) { Calls.record("Tracker.sendScreen " + name); }
}
