package florimo.testhost;

/** Prints each call the game makes into the test host, one line each, in order. */
final class Calls {
    private Calls() {}

    static void record(String call) {
        System.out.println("java " + call);
    }
}
