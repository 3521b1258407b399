; The demo disc's Corvadine sound program (the first 8 KB of "corvadi.snd"): copies the four command
; latches into the two tone chips (chip 1 tone A period and level, chip 2 tone A period and level) with
; tone A the only voice of each chip, again and again; the interrupt routine returns at once.
;
; Assembled with pasmo.

        ORG 0000h
        DI
        LD SP,0FF00h
        JP start

        ORG 0038h
        RET

        ORG 0040h
start:  LD A,3Eh        ; mixer: tone A only
        LD (8007h),A
        LD (8017h),A
        LD A,21h        ; filters: 2 samples on A, 3 on B
        LD (800Eh),A
        LD (801Eh),A
loop:   LD A,(9001h)    ; port 1Dh: chip 1 tone A period
        LD (8000h),A
        LD A,(9002h)    ; port 1Eh: chip 1 level
        LD (8008h),A
        LD A,(9003h)    ; port 1Fh: chip 2 tone A period
        LD (8010h),A
        LD A,(9000h)    ; port 1Ch: chip 2 level
        LD (8018h),A
        JR loop
