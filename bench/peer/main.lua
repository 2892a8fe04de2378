-- The peer side of bench/peer/run (peer_bench.cpp is ours): N sprites of 32 x 32, each going
-- back and forth along its own path while it grows to 1.5 and back (sine ease in-out over
-- each leg) and turning at its own speed. The parameters come from the sprite's index as in
-- peer_bench.cpp.
--
--   love bench/peer SPRITES [FRAMES]
--
-- Each frame steps 1/60 s. update is the tween loop (love.update), submit the draw calls
-- (love.graphics.draw, timed inside love.draw, so the present is left out). After a warm-up
-- it prints one line, "peer sprites=N frames=F update_us=U submit_us=S jit=...", and quits.

local WARMUP = 60
local DT = 1 / 60

local sprites = {}
local count, frames = 300, 300
local image
local frame = 0
local updateTime, submitTime = 0, 0
local getTime = love.timer.getTime
local cos, pi = math.cos, math.pi

function love.load(args)
    count = tonumber(args[1]) or count
    frames = tonumber(args[2]) or frames
    local data = love.image.newImageData(32, 32)
    data:mapPixel(function(x, y)
        return 200 / 255, (y * 32 + x) % 32 * 8 / 255, 90 / 255, 1
    end)
    image = love.graphics.newImage(data)
    for i = 0, count - 1 do
        local x, y = i * 37 % 1024, i * 53 % 768
        sprites[i + 1] = {
            x0 = x, y0 = y, x = x, y = y, s = 1, r = 0, t = 0,
            dx = i % 11 * 8 - 40, dy = i % 13 * 6 - 36,
            leg = 0.5 + i % 7 * 0.125,
            turn = math.rad(45 + i % 5 * 30),
        }
    end
end

local function step(dt)
    for i = 1, #sprites do
        local s = sprites[i]
        local leg = s.leg
        local t = s.t + dt
        if t >= 2 * leg then t = t - 2 * leg end
        s.t = t
        local e
        if t < leg then
            e = 0.5 * (1 - cos(pi * t / leg))
        else
            e = 1 - 0.5 * (1 - cos(pi * (t - leg) / leg))
        end
        s.x = s.x0 + s.dx * e
        s.y = s.y0 + s.dy * e
        s.s = 1 + 0.5 * e
        s.r = s.r + s.turn * dt
    end
end

function love.update()
    local t0 = getTime()
    step(DT)
    if frame >= WARMUP then updateTime = updateTime + (getTime() - t0) end
end

function love.draw()
    local t0 = getTime()
    local draw = love.graphics.draw
    for i = 1, #sprites do
        local s = sprites[i]
        draw(image, s.x, s.y, s.r, s.s, s.s, 16, 16)
    end
    if frame >= WARMUP then submitTime = submitTime + (getTime() - t0) end
    frame = frame + 1
    if frame == WARMUP + frames then
        local compiler = jit and (jit.version .. (jit.status() and " on" or " off")) or "none"
        io.write(string.format("peer sprites=%d frames=%d update_us=%.3f submit_us=%.3f jit=%s\n",
                               count, frames, updateTime / frames * 1e6,
                               submitTime / frames * 1e6, compiler))
        io.flush()
        love.event.quit()
    end
end
