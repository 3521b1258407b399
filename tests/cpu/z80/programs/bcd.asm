; Packed-BCD arithmetic with DAA on 4-byte numbers (little-endian byte order, most significant last).
;   0x8000 = 12345678 + 87654321, 0x8004 = 99999999 + 1 (carry out stored at 0x8008),
;   0x8009 = 10000000 - 1, 0x800D = 00000005 - 00000009 (borrow out stored at 0x8011)
; Ends with OUT (0xFE),A.
        org 0
        ld sp,0xF000
        ld hl,a1
        ld de,b1
        ld ix,0x8000
        call bcdadd
        ld hl,a2
        ld de,b2
        ld ix,0x8004
        call bcdadd
        ld a,0
        rla
        ld (0x8008),a
        ld hl,a3
        ld de,b3
        ld ix,0x8009
        call bcdsub
        ld hl,a4
        ld de,b4
        ld ix,0x800D
        call bcdsub
        ld a,0
        rla
        ld (0x8011),a
        out (0xFE),a
done:   jr done

; (IX) = (HL) + (DE), four bytes; carry out in C.
bcdadd: ld b,4
        or a
addl:   ld a,(de)
        adc a,(hl)
        daa
        ld (ix+0),a
        inc hl
        inc de
        inc ix
        djnz addl
        ret

; (IX) = (HL) - (DE), four bytes; borrow out in C.
bcdsub: ld b,4
        or a
subl:   ld a,(de)
        ld c,a
        ld a,(hl)
        sbc a,c
        daa
        ld (ix+0),a
        inc hl
        inc de
        inc ix
        djnz subl
        ret

a1:     defb 0x78, 0x56, 0x34, 0x12
b1:     defb 0x21, 0x43, 0x65, 0x87
a2:     defb 0x99, 0x99, 0x99, 0x99
b2:     defb 0x01, 0x00, 0x00, 0x00
a3:     defb 0x00, 0x00, 0x00, 0x10
b3:     defb 0x01, 0x00, 0x00, 0x00
a4:     defb 0x05, 0x00, 0x00, 0x00
b4:     defb 0x09, 0x00, 0x00, 0x00
