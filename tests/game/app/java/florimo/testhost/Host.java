package florimo.testhost;

import java.lang.reflect.Method;
import org.florimo.engine.GameNative;

/**
 * A Java host for the game's native library, driven by its command line:
 *
 *   java -Djava.library.path=DIR florimo.testhost.Host ASSETS WRITABLE COMMAND...
 *
 * It loads the library, launches the game and runs each command in order, printing one line
 * per observation on stdout:
 *   game OP             the game makes its host call OP (see TestProbe.cpp)
 *   CLASS.METHOD [ARG]  the host calls the game's callback (ARG: text, or true/false)
 *   step | background | foreground   a frame, the activity paused, resumed
 *   state               prints "state ..." with the game's state
 *   log                 prints "log LINE" for each game log line since the last "log"
 * A command that fails prints "threw NAME"; the host always ends with "done".
 */
public final class Host {
    private Host() {}

    public static void main(String[] args) throws Throwable {
        System.loadLibrary("florimo");
        System.loadLibrary("florimo_test_probe");
        GameNative.start(args[0], args[1]);
        for (int i = 2; i < args.length; ++i) {
            try {
                run(args[i]);
            } catch (Throwable t) {
                System.out.println("threw " + t.getClass().getSimpleName());
            }
        }
        GameNative.quit();
        System.out.println("done");
    }

    private static void run(String command) throws Throwable {
        int space = command.indexOf(' ');
        String name = space < 0 ? command : command.substring(0, space);
        String arg = space < 0 ? null : command.substring(space + 1);
        switch (name) {
            case "game":
                if (!Probe.run(arg)) System.out.println("no operation " + arg);
                return;
            case "step":
                GameNative.step(1.0f / 60);
                return;
            case "background":
                GameNative.pause();
                return;
            case "foreground":
                GameNative.resume();
                return;
            case "state":
                System.out.println("state " + Probe.state());
                return;
            case "log":
                for (String line : Probe.takeLog().split("\n", -1))
                    if (!line.isEmpty()) System.out.println("log " + line);
                return;
            default:
                callback(name, arg);
        }
    }

    /** CLASS.METHOD with no argument, a String, or a boolean ("true"/"false"). */
    private static void callback(String target, String arg) throws Throwable {
        int dot = target.lastIndexOf('.');
        Class<?> type = Class.forName("florimo.testhost." + target.substring(0, dot));
        String method = target.substring(dot + 1);
        if (arg == null) {
            invoke(type.getMethod(method));
        } else if (arg.equals("true") || arg.equals("false")) {
            invoke(type.getMethod(method, boolean.class), Boolean.parseBoolean(arg));
        } else {
            invoke(type.getMethod(method, String.class), arg);
        }
    }

    private static void invoke(Method m, Object... args) throws Throwable {
        try {
            m.invoke(null, args);
        } catch (java.lang.reflect.InvocationTargetException e) {
            throw e.getCause();
        }
    }
}
