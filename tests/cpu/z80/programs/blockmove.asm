; memmove over LDIR/LDDR: moves that overlap either way and a plain copy, then a search with CPIR.
; The 16-byte pattern 0..15 starts at 0x8000.
;   move 1: 0x8000 -> 0x8004, 16 bytes (overlap, forward destination: LDDR)
;   move 2: 0x8004 -> 0x8002, 16 bytes (overlap, backward destination: LDIR)
;   copy  : 0x8002 -> 0x9000, 16 bytes
;   CPIR for the byte 9 in 0x9000..0x900F: HL after the match and BC left go to 0x8100 / 0x8102
; Ends with OUT (0xFE),A.
        org 0
        ld sp,0xF000
        ld hl,0x8000
        xor a
        ld b,16
fill:   ld (hl),a
        inc hl
        inc a
        djnz fill
        ld hl,0x8000
        ld de,0x8004
        ld bc,16
        call memmove
        ld hl,0x8004
        ld de,0x8002
        ld bc,16
        call memmove
        ld hl,0x8002
        ld de,0x9000
        ld bc,16
        call memmove
        ld hl,0x9000
        ld bc,16
        ld a,9
        cpir
        ld (0x8100),hl
        ld (0x8102),bc
        out (0xFE),a
done:   jr done

; Move BC bytes from HL to DE; safe for overlapping blocks.
memmove:
        ld a,b
        or c
        ret z
        push hl
        or a
        sbc hl,de
        pop hl
        jr c,backward       ; source below destination: copy from the top down
        ldir
        ret
backward:
        add hl,bc
        dec hl
        ex de,hl
        add hl,bc
        dec hl
        ex de,hl
        lddr
        ret
