; A sound program for the command latch: reset leaves the DAC at 0xFF (silence); a command c starts at
; the interrupt vector (nothing stacked), puts c on the DAC and lowers it by one every 81 cycles, which is
; exactly four output samples at 20.25 cycles a sample.
        cpu 6800

DAC     = $0400
CMD     = $0402

        * = $F000
        code
reset   lds #$007F
        ldaa #$FF
        staa DAC
idle    bra idle

irq     lds #$007F      ; a command restarts here; the stack is set up again
        ldaa CMD
        staa DAC
stair   ldab #11        ; 2
wait    decb            ; 2
        bne wait        ; 4   (6 x 11 = 66)
        ldaa $00        ; 3
        dec DAC         ; 6
        bra stair       ; 4   (2 + 66 + 3 + 6 + 4 = 81)

        * = $FFF8
        dw irq
        * = $FFFE
        dw reset
