-- The peer side of bench/peer/run: a plain 1024 x 768 window, no vsync, no sound.
function love.conf(t)
    t.identity = "florimo-peer-bench"
    t.window.title = "peer bench"
    t.window.width = 1024
    t.window.height = 768
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.video = false
    t.modules.touch = false
end
