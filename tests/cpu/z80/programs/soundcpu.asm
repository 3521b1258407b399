; Probe of the sound CPU's write and port policies: stores on both sides of 0x8000, port reads, OUTs.
;   0x4000 <- 0x11 (dropped), 0x8002 <- 0x22 (kept), 0x7FFF/0x8000 word store of 0x3344 (low byte dropped)
;   0x8010 <- IN A,(0x10); 0x8011 <- IN B,(C); 0x8012 <- F after IN B,(C)
; Then spins; the test reads the results.
        org 0
        ld sp,0xF000
        ld a,0x11
        ld (0x4000),a
        ld a,0x22
        ld (0x8002),a
        ld hl,0x3344
        ld (0x7FFF),hl
        xor a
        in a,(0x10)
        ld (0x8010),a
        ld c,0x20
        ld b,0
        in b,(c)
        ld a,b
        ld (0x8011),a
        push af
        pop hl
        ld a,l
        ld (0x8012),a
        ld a,0x55
        out (0x30),a
        out (c),a
done:   jr done
