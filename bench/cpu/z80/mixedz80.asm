; The project's mixed Z80 workload: 16-bit shifts and exclusive-or, indexed loads and stores, a byte sort,
; 16-bit add, add with carry and subtract with carry, a shift-and-add multiply subroutine, LDIR, CPIR and
; a CPI compare loop, bit counting by rotation through carry, PUSH, POP and DJNZ.
; Starts at 0 with 64 KB flat memory. Each pass folds its results into the word at 0x9000 (cleared at the
; start of the pass); the end is OUT (0xFF),A.
        org 0
        ld sp,0xF000
        ld a,120
        ld (0x9100),a           ; passes, counted down
pass:   ld hl,0
        ld (0x9000),hl
        ; xorshift16 (7, 9, 8) fills 128 words at 0x8000; the seed comes from the pass number
        ld a,(0x9100)
        ld h,a
        ld l,0x5B
        ld ix,0x8000
        ld c,128
gen:    ld d,h                  ; x ^= x << 7
        ld e,l
        ld b,7
shl7:   sla e
        rl d
        djnz shl7
        ld a,h
        xor d
        ld h,a
        ld a,l
        xor e
        ld l,a
        ld a,h                  ; x ^= x >> 9
        srl a
        xor l
        ld l,a
        ld a,h                  ; x ^= x << 8
        xor l
        ld h,a
        ld (ix+0),l
        ld (ix+1),h
        inc ix
        inc ix
        dec c
        jr nz,gen
        call mix
        ; bubble sort of the first 32 bytes (unsigned)
        ld c,31
spass:  ld hl,0x8000
        ld b,c
sinner: ld a,(hl)
        inc hl
        cp (hl)
        jr c,noswap
        jr z,noswap
        ld d,(hl)
        ld (hl),a
        dec hl
        ld (hl),d
        inc hl
noswap: djnz sinner
        dec c
        jr nz,spass
        ld hl,(0x8000)
        call mix
        ld hl,(0x801E)
        call mix
        ; 16-bit sums over the 128 words: ADD, then ADC and SBC chains
        ld ix,0x8000
        ld hl,0
        ld b,128
sum:    ld e,(ix+0)
        ld d,(ix+1)
        add hl,de
        inc ix
        inc ix
        djnz sum
        call mix
        ld iy,0x8000
        ld hl,0x1234
        or a
        ld b,64
adcl:   ld e,(iy+0)
        ld d,(iy+1)
        adc hl,de
        ld e,(iy+2)
        ld d,(iy+3)
        sbc hl,de
        ld de,4
        add iy,de
        djnz adcl
        call mix
        ; products of 16 byte pairs by a shift-and-add subroutine, summed
        ld ix,0x8040
        ld hl,0
        ld b,16
mull:   push bc
        push hl
        ld b,(ix+0)
        ld c,(ix+1)
        call mul8
        pop de
        add hl,de
        pop bc
        inc ix
        inc ix
        djnz mull
        call mix
        ; LDIR copy of 256 bytes, a CPI compare loop, CPIR search
        ld hl,0x8000
        ld de,0xA000
        ld bc,256
        ldir
        ld hl,0x8000
        ld de,0xA000
        ld bc,256
cmpl:   ld a,(de)
        inc de
        cpi
        jr nz,differ
        jp pe,cmpl
differ: push bc
        pop hl
        call mix
        ld hl,0x8000
        ld bc,256
        ld a,(0x8080)
        cpir
        push bc
        pop hl
        call mix
        ; set bits of 64 bytes, rotated out through carry
        ld hl,0x8080
        ld de,0
        ld c,64
bcl:    ld a,(hl)
        ld b,8
bitl:   rla
        jr nc,nob
        inc de
nob:    djnz bitl
        inc hl
        dec c
        jr nz,bcl
        ex de,hl
        call mix
        ld hl,0x9100
        dec (hl)
        jp nz,pass
        out (0xFF),a
stop:   jr stop

; HL = B * C (unsigned)
mul8:   ld hl,0
        ld d,0
        ld e,c
        ld a,b
        ld b,8
mloop:  srl a
        jr nc,mskip
        add hl,de
mskip:  sla e
        rl d
        djnz mloop
        ret

; folds HL into the checksum at 0x9000: c = rotl3(c) xor HL, plus 0x9E37 (HL is not kept)
mix:    push de
        push af
        ex de,hl
        ld hl,(0x9000)
        ld a,3
mrot:   add hl,hl
        jr nc,mnc
        inc l
mnc:    dec a
        jr nz,mrot
        ld a,h
        xor d
        ld h,a
        ld a,l
        xor e
        ld l,a
        ld de,0x9E37
        add hl,de
        ld (0x9000),hl
        pop af
        pop de
        ret
