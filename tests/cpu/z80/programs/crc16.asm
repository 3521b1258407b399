; CRC-16/CCITT (polynomial 0x1021, initial 0xFFFF) of "123456789", bit by bit; the known answer is 0x29B1.
; Result word at 0x8000; ends with OUT (0xFE),A.
        org 0
        ld sp,0xF000
        ld hl,text
        ld bc,9
        ld de,0xFFFF
crcbyte: ld a,(hl)
        xor d
        ld d,a
        push bc
        ld b,8
crcbit: sla e
        rl d
        jr nc,next
        ld a,d
        xor 0x10
        ld d,a
        ld a,e
        xor 0x21
        ld e,a
next:   djnz crcbit
        pop bc
        inc hl
        dec bc
        ld a,b
        or c
        jr nz,crcbyte
        ld (0x8000),de
        out (0xFE),a
done:   jr done
text:   defm "123456789"
