; Unsigned 16 x 16 -> 32 multiply by shift and add, over a table of operand pairs.
; Products (little-endian longs) go to 0x8000 onwards; ends with OUT (0xFE),A.
        org 0
        ld sp,0xF000
        ld ix,pairs
        ld iy,0x8000
        ld b,count
loop:   push bc
        ld c,(ix+0)
        ld b,(ix+1)
        ld e,(ix+2)
        ld d,(ix+3)
        call mul16
        ld (iy+0),l
        ld (iy+1),h
        ld (iy+2),e
        ld (iy+3),d
        ld de,4
        add ix,de
        add iy,de
        pop bc
        djnz loop
        out (0xFE),a
done:   jr done

; DEHL = BC * DE
mul16:  ld hl,0
        ld a,16
mloop:  add hl,hl
        rl e
        rl d
        jr nc,mskip
        add hl,bc
        jr nc,mskip
        inc de
mskip:  dec a
        jr nz,mloop
        ret

pairs:  defw 1234, 5678
        defw 0xFFFF, 0xFFFF
        defw 0, 0x8000
        defw 0x0100, 0x0100
        defw 3, 7
count   equ 5
