; Interrupt counter for the frame-list tests of every build. The interrupt mode comes from the byte at
; 0x8000 (0, 1 or 2), written by the test before the run; all variables and the stack lie at 0x8000 and
; above so that the sound CPU's write policy keeps them.
;   0x8010: interrupts taken (word)      0x8012: main-loop passes (word)
;   0x8014: SP seen by the last interrupt routine
; The routine sits at 0x0038 (RST 38h / IM 1); vector words for IM 2 and the other builds point at it.
; It does not DI: this processor leaves IFF1 set on acceptance and interrupts again at the next slice end.
        org 0
        jp start

        org 0x38
isr:    push hl
        ld hl,(0x8010)
        inc hl
        ld (0x8010),hl
        ld (0x8014),sp
        pop hl
        reti

        org 0x100
start:  ld sp,0xF000
        ld a,(0x8000)
        cp 1
        jr z,mode1
        cp 2
        jr z,mode2
        im 0
        jr go
mode1:  im 1
        jr go
mode2:  im 2
go:     ei
loop:   ld hl,(0x8012)
        inc hl
        ld (0x8012),hl
        jr loop
